// Text beyond ASCII: UTF-8 decoded, Latin-1's accented letters drawn from the
// face, a hollow box standing in for a character the font does not have.
#include "platform/gl.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fonts.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "render/text.h"
#include "tests/test_support.h"

namespace {

// The back buffer's pixels in a rectangle of drawing coordinates.
std::vector<unsigned char> ReadRect(int x1, int y1, int x2, int y2) {
    int w = x2 - x1, h = y2 - y1;
    std::vector<unsigned char> px(size_t(w) * size_t(h) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x1, 800 - y2, w, h, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return px;
}

// The rightmost column with ink in the band, or x1 - 1.
int InkRight(int x1, int y1, int x2, int y2) {
    std::vector<unsigned char> px = ReadRect(x1, y1, x2, y2);
    int w = x2 - x1, right = x1 - 1;
    for (size_t i = 0; i < px.size(); i += 3)
        if (px[i] || px[i + 1] || px[i + 2]) right = std::max(right, x1 + int((i / 3) % size_t(w)));
    return right;
}

class TextStandIn : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureHeadlessGl();
        SetPresentHook(nullptr);
        PresentFrame();
        font = MakeFontLists("DejaVu Sans", 30, 0, 0, false, false, false);
        glColor3f(1, 1, 1);
    }
    void TearDown() override { FreeFontLists(font); }
    int font = 0;
};

}  // namespace

TEST(TextCharacters, DecodeUtf8AndTakeOneBadByteAtATime) {
    struct Case {
        const char* text;
        std::vector<int> characters;
    };
    const Case cases[] = {
        {"ab", {'a', 'b'}},
        {"\xc3\xa9t\xc3\xa9", {0xe9, 't', 0xe9}},      // été
        {"\xe2\x82\xac", {0x20ac}},                    // the euro sign
        {"\xf0\x9f\x8e\xae", {0x1f3ae}},               // past the basic plane
        {"\x80\xff", {-1, -1}},                        // no lead bytes
        {"\xc3(", {-1, '('}},                          // a lead byte cut short
        {"\xc0\xaf", {-1, -1}},                        // overlong
        {"\xed\xa0\x80", {-1, -1, -1}},                // a surrogate
    };
    for (const Case& c : cases) {
        std::vector<int> got;
        for (const char* p = c.text; *p;) got.push_back(NextTextCharacter(p));
        EXPECT_EQ(got, c.characters) << c.text;
    }
}

// "niveau été" draws its é (before, the bytes of é drew nothing: "niveau t").
TEST_F(TextStandIn, LatinLettersDrawFromTheFace) {
    PrintText(50, 100, font, "niveau \xc3\xa9t\xc3\xa9");
    PrintText(50, 200, font, "niveau t");
    PrintText(50, 300, font, "niveau ");
    EXPECT_GT(InkRight(0, 60, 1000, 110), InkRight(0, 160, 1000, 210) + 20);
    // The é is the face's own: its glyph drawn alone is not the stand-in box.
    PrintText(50, 400, font, "\xc3\xa9");
    PrintText(50, 500, font, "\xe2\x82\xac");  // a character outside Latin-1
    EXPECT_NE(ReadRect(40, 370, 100, 410), ReadRect(40, 470, 100, 510));
    // A character the face lacks, past Latin-1: the stand-in box, the same
    // for any of them.
    PrintText(50, 600, font, "\xf0\x9f\x8e\xae");
    EXPECT_EQ(ReadRect(40, 470, 100, 510), ReadRect(40, 570, 100, 610));
    EXPECT_GT(InkRight(40, 470, 100, 510), 50);
    // ASCII draws as it did: the same text with Latin in it starts alike.
    EXPECT_EQ(ReadRect(40, 60, 100, 110), ReadRect(40, 260, 100, 310));
}
