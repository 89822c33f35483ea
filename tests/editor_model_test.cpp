// The editor's level model: placing, dragging and resizing with the grid,
// deleting, undo and redo, and the live warnings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/model.h"
#include "editor/view.h"

namespace {

bool Warns(const EditorModel& m, const std::string& part) {
    for (const std::string& w : m.Warnings())
        if (w.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(EditorModel, PlacesDragsAndResizesOnTheGrid) {
    EditorModel m;
    ASSERT_TRUE(m.Place(Piece::Platform, 203, 598));
    EXPECT_EQ(m.level().platforms[0].x1, 200);
    EXPECT_EQ(m.level().platforms[0].x2, 200 + NewPlatformLength);
    EXPECT_EQ(m.level().platforms[0].y, 600);

    // The right end grabbed and pulled; then the body moved, keeping its length.
    PieceAt end = m.Hit(350, 602);
    EXPECT_EQ(end.kind, Piece::Platform);
    EXPECT_EQ(end.grip, Grip::SecondEnd);
    m.Drag(end, 350, 602, 418, 640);
    m.Drag(end, 350, 602, 421, 640);  // a drag is taken from where it began
    m.EndDrag();
    EXPECT_EQ(m.level().platforms[0].x2, 420);
    EXPECT_EQ(m.level().platforms[0].y, 600);
    PieceAt body = m.Hit(300, 603);
    EXPECT_EQ(body.grip, Grip::Body);
    m.Drag(body, 300, 603, 251, 504);
    m.EndDrag();
    EXPECT_EQ(m.level().platforms[0].x1, 150);
    EXPECT_EQ(m.level().platforms[0].x2, 370);
    EXPECT_EQ(m.level().platforms[0].y, 500);

    // A guard's patrol bound, a wall's bottom, a trampoline's strength.
    ASSERT_TRUE(m.Place(Piece::Guard, 600, 700));
    PieceAt bound = m.Hit(600 + NewGuardReach, 720);
    EXPECT_EQ(bound.kind, Piece::Guard);
    EXPECT_EQ(bound.grip, Grip::SecondEnd);
    m.Drag(bound, 700, 720, 812, 720);
    m.EndDrag();
    EXPECT_EQ(m.level().guards[0].maxX, 810.0f);
    ASSERT_TRUE(m.Place(Piece::Wall, 800, 300));
    m.Drag(m.Hit(802, 400), 802, 400, 802, 453);
    m.EndDrag();
    EXPECT_EQ(m.level().walls[0].y2, 450);
    ASSERT_TRUE(m.Place(Piece::Trampoline, 400, 760));
    m.ChangeStrength(m.Hit(440, 762), 50);
    EXPECT_EQ(m.level().trampolines[0].strength, NewTrampolineStrength + 50);

    // Without the grid a position is taken as it is.
    m.snap = false;
    ASSERT_TRUE(m.Place(Piece::Box, 503, 497));
    EXPECT_EQ(m.level().boxes[0].x, 503);
    EXPECT_EQ(m.level().boxes[0].y, 497);
}

TEST(EditorModel, UndoAndRedoStepThroughWholeEdits) {
    EditorModel m;
    std::string empty = m.Text();
    m.Place(Piece::Platform, 100, 700);
    std::string one = m.Text();
    PieceAt p = m.Hit(150, 702);
    for (int x = 150; x <= 250; x += 10) m.Drag(p, 150, 702, x, 702);  // one drag, many moves
    m.EndDrag();
    std::string moved = m.Text();
    m.ToggleWrapX();
    m.Delete(m.Hit(250, 702));
    EXPECT_EQ(m.level().platformCount, 0);
    EXPECT_TRUE(m.level().wrapX);

    ASSERT_TRUE(m.Undo());  // the delete
    ASSERT_TRUE(m.Undo());  // the wrap
    EXPECT_EQ(m.Text(), moved);
    ASSERT_TRUE(m.Undo());  // the whole drag at once
    EXPECT_EQ(m.Text(), one);
    ASSERT_TRUE(m.Undo());
    EXPECT_EQ(m.Text(), empty);
    EXPECT_FALSE(m.Undo());
    ASSERT_TRUE(m.Redo());
    ASSERT_TRUE(m.Redo());
    EXPECT_EQ(m.Text(), moved);
    // A new edit drops what could have been redone.
    m.Place(Piece::Box, 500, 500);
    EXPECT_FALSE(m.Redo());
    EXPECT_EQ(m.level().platformCount, 1);
    EXPECT_FALSE(m.level().wrapX);
}

TEST(EditorModel, WarnsOfWhatCannotWork) {
    struct Case {
        const char* what;
        void (*build)(EditorModel&);
        const char* warning;  // nullptr: no warning at all
    } cases[] = {
        {"a fresh level", [](EditorModel&) {}, nullptr},
        {"a box off the screen", [](EditorModel& m) { m.Place(Piece::Box, 1040, 300); }, "box 1 is off the screen"},
        {"a guard outside its bounds",
         [](EditorModel& m) {
             m.Place(Piece::Guard, 500, 700);
             m.Drag(m.Hit(500 - NewGuardReach, 720), 400, 720, 520, 720);
             m.EndDrag();
         },
         "guard 1 stands outside its patrol bounds"},
        {"the start inside a wall", [](EditorModel& m) { m.Place(Piece::Wall, 70, 650); }, "the start is inside wall 1"},
        {"the start on the exit", [](EditorModel& m) { m.Place(Piece::Start, 940, 700); }, "won where it starts"},
        {"a platform turned inside out",
         [](EditorModel& m) {
             m.Place(Piece::Platform, 300, 500);
             m.Drag(m.Hit(450, 502), 450, 502, 250, 502);
             m.EndDrag();
         },
         "platform 1 has no length"},
    };
    for (const Case& c : cases) {
        EditorModel m;
        c.build(m);
        if (c.warning)
            EXPECT_TRUE(Warns(m, c.warning)) << c.what;
        else
            EXPECT_TRUE(m.Warnings().empty()) << c.what << ": " << m.Warnings().front();
    }
    EditorModel full;
    for (int i = 0; i < MaxLevelObjects; ++i) ASSERT_TRUE(full.Place(Piece::Box, 10 * (i % 90), 100));
    EXPECT_FALSE(full.Place(Piece::Box, 500, 500));
    EXPECT_TRUE(Warns(full, "no room for another box"));
    EXPECT_NE(full.StatusLine(420, 610).find("boxes 100/100"), std::string::npos);
    EXPECT_NE(full.StatusLine(420, 610).find("x 420 y 610"), std::string::npos);
}

// A piece pressed onto a platform (on its top or a little above it) stands on
// the top, as the campaign's levels place them; one pressed beside it, well
// above it or below it stays where it was pressed.
TEST(EditorModel, PiecesDroppedOntoAPlatformSitOnIt) {
    struct Case {
        Piece kind;
        int x, y;
        int expectY;
    };
    // The floor from 100 to 600 at 700.
    const Case cases[] = {
        {Piece::Box, 300, 700, 680},    // on the line: the box's bottom on the top
        {Piece::Box, 300, 690, 680},    // just above
        {Piece::Box, 300, 706, 680},    // inside the platform's thickness
        {Piece::Guard, 200, 700, 650},  // a guard's feet are 50 below its point
        {Piece::Start, 400, 690, 650},
        {Piece::Exit, 500, 700, 650},
        {Piece::Box, 300, 640, 640},    // well above: left where pressed
        {Piece::Box, 300, 730, 730},    // below the platform
        {Piece::Guard, 700, 700, 700},  // beside it
    };
    for (const Case& c : cases) {
        EditorModel m;
        ASSERT_TRUE(m.Place(Piece::Platform, 100, 700));
        m.Drag(m.Hit(250, 702), 250, 702, 600, 702);  // right end pulled to 600
        m.EndDrag();
        ASSERT_EQ(m.level().platforms[0].x2, 600);
        m.snap = false;  // the presses as they are
        ASSERT_TRUE(m.Place(c.kind, c.x, c.y));
        const Level& l = m.level();
        int y = c.kind == Piece::Box ? l.boxes[0].y : c.kind == Piece::Guard ? int(l.guards[0].y)
                : c.kind == Piece::Start ? l.startY : l.exitY;
        EXPECT_EQ(y, c.expectY) << PieceName(c.kind) << " pressed at " << c.x << " " << c.y;
    }
    // Two platforms under one press: the nearer top takes the piece.
    EditorModel m;
    ASSERT_TRUE(m.Place(Piece::Platform, 100, 700));
    ASSERT_TRUE(m.Place(Piece::Platform, 100, 690));
    ASSERT_TRUE(m.Place(Piece::Box, 150, 698));
    EXPECT_EQ(m.level().boxes[0].y, 680);
    ASSERT_TRUE(m.Place(Piece::Box, 150, 688));
    EXPECT_EQ(m.level().boxes[1].y, 670);
}

// The screen lists three warnings at most, then how many more there are.
TEST(EditorModel, WarningsShownAreCappedAtThree) {
    auto lines = [](size_t n) {
        std::vector<std::string> all;
        for (size_t i = 0; i < n; ++i) all.push_back("warning " + std::to_string(i + 1));
        return all;
    };
    EXPECT_EQ(CappedWarnings(lines(0)), lines(0));
    EXPECT_EQ(CappedWarnings(lines(3)), lines(3));
    std::vector<std::string> four = lines(3);
    four.push_back("and 1 more");
    EXPECT_EQ(CappedWarnings(lines(4)), four);
    std::vector<std::string> ten = lines(3);
    ten.push_back("and 7 more");
    EXPECT_EQ(CappedWarnings(lines(10)), ten);
}
