/*
 * Puts a modal question over the editor's screen and waits for its answer in a loop of its own.
 * Drawing and hit-testing both take their rectangles from LayOut, so what is lit is what a click
 * would hit. Ask reads the input, redraws the editor with the panel on top, presents the frame and
 * sleeps, until a click, a key or the window's close button settles it. It then keeps the editor
 * drawn until the mouse button is up.
 */
#include "editor/ask.h"

#include <algorithm>

#include "editor/editor_state.h"
#include "platform/platform.h"
#include "render/draw.h"
#include "render/text.h"

namespace {

const Colour PanelColour{24, 18, 40};
const Colour EdgeColour{230, 150, 60};
const Colour LineColour{235, 235, 245};
const Colour ButtonColour{60, 48, 90};
const Colour LitButtonColour{110, 86, 160};
const int PanelWidth = 640;
const int LineHeight = 22;
const int ButtonWidth = 180;
const int ButtonHeight = 34;
const int ButtonGap = 20;
const int ApproxCharWidth = 8;  // the editor's 15-pixel font, for centring labels

struct PanelLayout {
    int left, top, right, bottom;
    int buttonsTop, firstButtonLeft;
};

// Sizes the panel from the question and centres it on (500, 386). One line and two buttons give a
// button row of 380, the minimum width of 640 and a height of 130, so the panel spans 180 to 820
// and 321 to 451, with buttons from x 310 at y 393. Four buttons need 780, and the panel widens to
// 840.
PanelLayout LayOut(const Question& q) {
    PanelLayout l{};
    int n = int(q.buttons.size());
    int buttonsWidth = n * ButtonWidth + std::max(0, n - 1) * ButtonGap;
    int width = std::max(PanelWidth, buttonsWidth + 60);
    int height = 30 + LineHeight * int(q.lines.size()) + 20 + ButtonHeight + 24;
    l.left = 500 - width / 2;
    l.right = l.left + width;
    l.top = 386 - height / 2;
    l.bottom = l.top + height;
    l.buttonsTop = l.bottom - 24 - ButtonHeight;
    l.firstButtonLeft = 500 - buttonsWidth / 2;
    return l;
}

// The right and bottom edges are outside; a point in a gap between buttons gives -1.
int ButtonAt(const Question& q, int x, int y) {
    PanelLayout l = LayOut(q);
    for (int i = 0; i < int(q.buttons.size()); ++i) {
        int left = l.firstButtonLeft + i * (ButtonWidth + ButtonGap);
        if (x >= left && x < left + ButtonWidth && y >= l.buttonsTop && y < l.buttonsTop + ButtonHeight) return i;
    }
    return -1;
}

}  // namespace

void DrawQuestion(const Editor& e, const Question& q) {
    PanelLayout l = LayOut(q);
    SetColour(EdgeColour);
    FillRect(l.left - 2, l.top - 2, l.right + 2, l.bottom + 2);
    SetColour(PanelColour);
    FillRect(l.left, l.top, l.right, l.bottom);
    SetColour(LineColour);
    int y = l.top + 30;
    for (const std::string& line : q.lines) {
        PrintText(l.left + 24, y, e.font, line.c_str());
        y += LineHeight;
    }
    int lit = ButtonAt(q, MouseX, MouseY);
    for (int i = 0; i < int(q.buttons.size()); ++i) {
        int left = l.firstButtonLeft + i * (ButtonWidth + ButtonGap);
        SetColour(i == lit ? LitButtonColour : ButtonColour);
        FillRect(left, l.buttonsTop, left + ButtonWidth, l.buttonsTop + ButtonHeight);
        SetColour(LineColour);
        const std::string& label = q.buttons[i].label;
        int labelX = left + std::max(4, (ButtonWidth - ApproxCharWidth * int(label.size())) / 2);
        PrintText(labelX, l.buttonsTop + 23, e.font, label.c_str());
    }
    SetColour(Colour{255, 255, 255});
}

int Ask(Editor& e, const Question& q) {
    KeyEdges keys;
    keys.Next();
    // A button already held when the question appears does not count as a press on it.
    bool wasDown = LeftButtonDown();
    int pressedOn = -1;  // the button a press began on
    // -2 stands for "no answer yet", as AskClosed is -1 and the buttons count from 0.
    int answer = -2;
    while (answer == -2) {
        if (TakeWindowCloseRequest()) {
            answer = AskClosed;
            break;
        }
        bool down = LeftButtonDown();
        int under = ButtonAt(q, MouseX, MouseY);
        if (down && !wasDown) pressedOn = under;
        // The release is judged before pressedOn is cleared below; pressing one button and letting
        // go over another answers nothing.
        if (!down && wasDown && pressedOn >= 0 && pressedOn == under) answer = pressedOn;
        if (!down) pressedOn = -1;
        wasDown = down;
        for (int i = 0; i < int(q.buttons.size()) && answer == -2; ++i)
            if (keys.Pressed(q.buttons[i].key)) answer = i;
        keys.Next();
        DrawEditorScreen(e);
        DrawQuestion(e, q);
        PresentFrame();
        SleepMs(10);
    }
    // The mouse button let go before the editor takes the pointer back.
    while (LeftButtonDown()) {
        DrawEditorScreen(e);
        PresentFrame();
        SleepMs(10);
    }
    return answer;
}
