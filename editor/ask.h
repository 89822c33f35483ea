// The editor's questions: a small panel over the level with a line or two and
// its buttons, answered with the mouse or each button's key, while the
// editor's screen stays drawn beneath it.
#pragma once
#include <string>
#include <vector>

struct Editor;

struct AskButton {
    std::string label;
    int key;  // a virtual-key code ('S', 0x1B for Escape)
};

struct Question {
    std::vector<std::string> lines;
    std::vector<AskButton> buttons;
};

// Asked when the window's close button is pressed while a question is up.
enum : int { AskClosed = -1 };

// Shows the question until a button is clicked (pressed and let go over it) or
// its key pressed; returns the button's index, or AskClosed when the window's
// close button was pressed. Returns only once the mouse button is up, so the
// click that answered places nothing on the level.
int Ask(Editor& e, const Question& question);

// The panel as Ask draws it, over whatever is drawn already; the button under
// the pointer lit.
void DrawQuestion(const Editor& e, const Question& question);

// The editor's screen as its loop draws it (editor.cpp): the level, the bars,
// the proof's panel and the help.
void DrawEditorScreen(Editor& e);
