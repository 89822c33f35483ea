// The soak run's script: the menu part of a session, over and over, through
// the real program entry. Each cycle makes five round trips from the main
// menu (Statistics, Options, the punk's and the ghost's customization, and a
// level played for a moment and left with 'Z') and one attempt at level 1,
// which 'R' restarts once more. Shared by the soak test and the benchmark.
#pragma once
#include <string>

namespace soak {

// What each screen shows once it is up: an unlit button face (150, 150, 150).
inline const std::string MainMenuShown = "+0 waitpixel 404 629 150 150 150\n";   // "Exit"
inline const std::string PackMenuShown = "+0 waitpixel 404 529 150 150 150\n";   // "Zorblat1"
inline const std::string ListShown = "+0 waitpixel 404 29 150 150 150\n";        // the first tile
inline const std::string LevelScreenShown = "+0 waitpixel 784 744 150 150 150\n";  // its "Play"
inline const std::string OptionsShown = "+0 waitpixel 104 574 150 150 150\n";    // "Customize my Punk"
inline const std::string BackShown = "+0 waitpixel 100 750 150 150 150\n";       // "Back", bottom left
// Both result screens draw their texts in one colour; the title shows it first.
inline const std::string ResultShown = "+0 waitregion 100 260 900 440 143 73 73 0\n";

// A click: pressed, and let go 50 ms of game time later, inside the pause
// that follows a press, so that no press carries into the next screen.
inline std::string Click(int x, int y) {
    return "+1 mouse " + std::to_string(x) + " " + std::to_string(y) + "\n+0 lbutton down\n+50ms lbutton up\n";
}

// From the main menu: "Play", "Easy", level 1 and its "Play".
inline std::string ToFirstLevel() {
    return Click(500, 150) + PackMenuShown + Click(500, 250) + ListShown + Click(500, 50) + LevelScreenShown +
           Click(880, 765);
}

inline std::string Cycle() {
    std::string s;
    s += Click(500, 350) + BackShown + Click(70, 765) + MainMenuShown;  // "Statistics"
    s += Click(500, 250) + OptionsShown + Click(70, 765) + MainMenuShown;  // "Options"
    s += Click(500, 250) + OptionsShown + Click(250, 605) + BackShown + Click(70, 765) + OptionsShown +
         Click(70, 765) + MainMenuShown;  // the punk
    s += Click(500, 250) + OptionsShown + Click(750, 605) + BackShown + Click(70, 765) + OptionsShown +
         Click(70, 765) + MainMenuShown;  // the ghost
    // "Play", "Easy", level 1 and its "Play"; a few frames, 'R', a few more, 'Z'.
    s += ToFirstLevel();
    s += "+10 key RIGHT down\n+10 key RIGHT up\n+0 key R down\n+40ms key R up\n+10 key Z down\n+1 key Z up\n";
    s += PackMenuShown + Click(70, 765) + MainMenuShown;
    return s;
}

// The whole run: "memory" lines after `warmUp` cycles, every 50 cycles and at
// the end, then "Exit".
inline std::string Script(int warmUp, int cycles) {
    std::string s = "0 log start\n";
    s += MainMenuShown;
    for (int i = 0; i < warmUp; ++i) s += Cycle();
    s += "+0 memory\n";
    for (int i = 0; i < cycles; ++i) {
        s += Cycle();
        if ((i + 1) % 50 == 0 && i + 1 < cycles) s += "+0 memory\n";
    }
    s += "+0 memory\n+1 mouse 500 650\n+0 lbutton down\n";
    return s;
}

}  // namespace soak
