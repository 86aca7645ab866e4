/*
 * Checks the thumbnail list's layout, painting, selection, sorting and scrolling against exact
 * pixel rectangles. The fixture puts a list into a fake window system and fixes its margins, so an
 * item is 94 by 109, with columns 104 apart and rows 119 apart. Most tests add items, set the
 * inner window's width, call layoutItems, and then compare rectangles, recorded draw calls or
 * redraw lines from the log. Layout has to come before painting, hit tests and visible ranges,
 * because item rectangles stay empty until then.
 */
#include "lumivex/mainwindow/thumbnails/ImageListView.h"

#include "korvo/BoxedValues.h"
#include "korvo/Errors.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"
#include "support/StringText.h"
#include "support/gui/FakeWindowSystemTest.h"
#include "support/gui/RecordingDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using korvo::CPoint;
using korvo::CRect;
using korvo::CSize;
using korvo::P;
using korvo::String;
using lvx::CImageListView;
using Lines = std::vector<std::string>;

namespace {

// The pixels are never written here: the tests look only at a picture's size and at which object
// is drawn.
P<korvo::gui::IImage> pictureOf(int32_t width, int32_t height)
{
    return korvo::gui::newRGBAImage({width, height}, *korvo::gui::newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 0, 24));
}

// Notes each selection change with the index selected then.
class CSelectionWatcher : public korvo::CObject {
public:
    std::vector<int32_t> heard;
    // A borrowed pointer, kept only to compare identities after the callback.
    korvo::IBase* lastSender = nullptr;

    void selected(korvo::IBase* sender)
    {
        lastSender = sender;
        // The index is read inside the callback, so a recorded value shows that the list had
        // already switched its selection when it called back. The sender has to be a
        // CImageListView, since the cast result is used directly.
        heard.push_back(dynamic_cast<CImageListView*>(sender)->getSelectedIndex());
    }
};

// A list with the main window's margins (items 94 wide; the fake font makes
// captions 13 high, so items are 109 high), shown in the frame.
class ImageListView : public testsupport::FakeWindowSystemTest {
protected:
    ImageListView()
    {
        // The ids turn up as the first word of log lines, such as "inner redraw 10,10,94,109
        // false", which the press test compares.
        list->setID(String("list"));
        inner()->setID(String("inner"));
        // With these margins the width is 80 for the picture box + 2 * 5 + 2 * 2 = 94. The height
        // is 94 + a gap of 2 + the caption's 13 = 109.
        list->setImageAreaMargins({5, 5, 5, 5});
        list->setItemMargins({2, 2, 2, 2});
        frame->addChild(list.get(), nullptr);
        // Drops what the setup itself logged, so a test sees only its own actions.
        log().take();
    }

    // Gives a borrowed pointer and relies on the list member to keep the inner window alive.
    CImageListView::CInnerWindow* inner() const { return list->getInnerWindow().get(); }
    // Captions are the decimal index, so a painted "4" identifies item 4. No object is attached.
    void addItems(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            list->addItem(String(std::to_string(i).c_str()), nullptr);
    }
    // Lays the items out for the inner window's width.
    void layOut(int32_t width)
    {
        // The size has to be set first, as layoutItems takes the width from the window. Callers
        // vary only the width; the height stays 1000.
        inner()->setSize({width, 1000});
        inner()->layoutItems();
    }
    std::vector<CRect> rects() const
    {
        std::vector<CRect> result;
        for (int32_t i = 0; i < list->getItems()->getSize(); ++i)
            result.push_back(inner()->itemAt(i).rectangle);
        return result;
    }
    // Paints the inner window into a fresh recorder with the given clip and keeps only the calls
    // that start with the prefix, in painting order. A new recorder for each call keeps earlier
    // paints out of the result.
    Lines paintCalls(const CRect& clip, const char* prefix)
    {
        const P<testsupport::CRecordingDraw> draw = korvo::adopt(new testsupport::CRecordingDraw);
        draw->clipRect = clip;
        inner()->paint(inner(), draw.get());
        Lines calls;
        // Searching backwards from position 0 can match only at the start of the call, so a
        // caption that contains the prefix is not counted.
        std::copy_if(draw->calls.begin(), draw->calls.end(), std::back_inserter(calls),
                     [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
        return calls;
    }

    // Member initialisers run before the constructor body, so the list already exists there
    // although it is declared last.
    P<CImageListView> list = korvo::adopt(new CImageListView);
};

TEST_F(ImageListView, aNewListScrollsByWheelWithItsCanvasAsContent)
{
    EXPECT_TRUE(list->isWheelScrolling());
    EXPECT_EQ(list->getHorzScrollFactor(), 0.3);
    EXPECT_EQ(list->getScrollMode(), korvo::gui::scrollModeBoth);
    EXPECT_TRUE(inner()->isDoubleBuffered());
    // The inner window is its own painter and, below, the content panel's only layout item. The
    // casts select the interface pointer that the getters return.
    EXPECT_EQ(inner()->getPainter().get(), static_cast<korvo::gui::ICanvasWindowPainter*>(inner()));
    // An index of -1 stands for no selection.
    EXPECT_EQ(list->getSelectedIndex(), -1);
    EXPECT_EQ(list->getItems()->getSize(), 0);
    const P<korvo::gui::IScrollContentPanel> content = list->getContentPanel();
    ASSERT_EQ(content->getItemCount(), 1);
    EXPECT_EQ(content->getItem(0).get(), static_cast<korvo::gui::ILayoutItem*>(inner()));
}

TEST_F(ImageListView, itemsKeepTheirTextObjectAndImage)
{
    const P<korvo::IBase> object = korvo::adopt<korvo::IBase>(new korvo::CInt(7));
    EXPECT_EQ(list->addItem(String("a.jpg"), object.get()), 0);
    EXPECT_EQ(list->addItem(String("b.jpg"), nullptr), 1);
    EXPECT_EQ(list->getItemObject(0).get(), object.get());
    EXPECT_EQ(list->getItemObject(1), nullptr);
    EXPECT_EQ(list->getItemImage(0), nullptr);
    EXPECT_EQ(inner()->itemAt(1).text, String("b.jpg"));
    // Adding an item does not place it: its rectangle stays empty until layoutItems runs.
    EXPECT_EQ(inner()->itemAt(1).rectangle, (CRect{}));
    const P<korvo::gui::IImage> image = pictureOf(4, 3);
    list->setItemImage(1, image.get());
    EXPECT_EQ(list->getItemImage(1).get(), image.get());
    EXPECT_TRUE(log().take().empty()) << "nothing is laid out or redrawn";
}

// Columns are the largest c that satisfies the strict comparison, but at least 1. At 322 a third
// column would need 10 + 2 * 104 + 104 = 322 < 322, which fails, so two remain; at 323 it holds
// and there are three.
TEST_F(ImageListView, itemsFillRowsThatWrapBeforeTheirRightEdgeReachesTheWidth)
{
    EXPECT_EQ(inner()->getItemSize(), (CSize{94, 109}));
    // One row holds c items when sx + c (w + sx) + w + sx exceeds nothing
    // short of the width: 10 + 104 c + 104 < width.
    const struct {
        const char* name;
        int32_t width;
        int32_t columns;
    } cases[] = {
        {"too narrow for one: still one", 50, 1},
        {"exactly sx + 3 (w + sx): two", 322, 2},
        {"one more: three", 323, 3},
        {"wide", 1000, 9},
    };
    addItems(10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        layOut(c.width);
        const std::vector<CRect> placed = rects();
        for (int32_t i = 0; i < static_cast<int32_t>(placed.size()); ++i) {
            const int32_t column = i % c.columns;
            const int32_t row = i / c.columns;
            // Item 4 in three columns is column 1 of row 1, so it lies at x 10 + 104 = 114 and y
            // 10 + 119 = 129.
            EXPECT_EQ(placed[static_cast<size_t>(i)], (CRect{10 + column * 104, 10 + row * 119, 94, 109})) << i;
        }
        // Rounds up to whole rows: ten items in three columns give (10 + 2) / 3 = 4 rows, and the
        // height is 4 * 109 + 5 * 10 = 486, with spacing above, between and below the rows.
        const int32_t rows = (10 + c.columns - 1) / c.columns;
        EXPECT_EQ(inner()->getHeightForWidth(c.width), rows * 109 + (rows + 1) * 10);
    }
}

// With no rows only the one spacing of 10 is left, and a negative width changes nothing about
// that.
TEST_F(ImageListView, anEmptyListIsOneSpacingHigh)
{
    EXPECT_EQ(inner()->getHeightForWidth(500), 10);
    EXPECT_EQ(inner()->getHeightForWidth(-1), 10);
}

TEST_F(ImageListView, theCanvasReportsItsHeightForItsLayoutWidthOncePerWidth)
{
    addItems(5);
    inner()->invalidateLayout();
    // The two flags say which sides are set: the width is given as 323 and the height is left for
    // the canvas to work out.
    inner()->setLayoutSize({323, 0, true, false});
    EXPECT_TRUE(inner()->updateLayout(false)) << "the height is known now";
    const korvo::gui::SLayoutSize minimum = inner()->getSizeLimit(korvo::gui::sizeTypeMinimum);
    // Five items in three columns make two rows, so 2 * 109 + 3 * 10 = 248. The minimum width is 0
    // because the canvas adapts to any width, and the preferred size equals the minimum.
    EXPECT_EQ(minimum, (korvo::gui::SLayoutSize{0, 2 * 109 + 3 * 10, true, true}));
    EXPECT_EQ(inner()->getSizeLimit(korvo::gui::sizeTypePreferred), minimum);
    EXPECT_EQ(inner()->getSizeLimit(korvo::gui::sizeTypeMaximum), (korvo::gui::SLayoutSize{-1, -1, true, true}));

    // The answer is kept for the width until the layout is invalidated.
    addItems(1);
    EXPECT_EQ(inner()->getSizeLimit(korvo::gui::sizeTypeMinimum).height, 2 * 109 + 3 * 10);
    inner()->setLayoutSize({322, 0, true, false});
    inner()->updateLayout(false);
    // At 322 only two columns fit, so the six items take three rows: 3 * 109 + 4 * 10 = 367.
    EXPECT_EQ(inner()->getSizeLimit(korvo::gui::sizeTypeMinimum).height, 3 * 109 + 4 * 10)
        << "a new width computes again";
    inner()->invalidateLayout();
    // Invalidating drops the kept height, and it counts as unset until updateLayout runs again.
    EXPECT_FALSE(inner()->getSizeLimit(korvo::gui::sizeTypeMinimum).heightSet);
}

// The result is one continuous index range, so it can include items that do not meet the
// rectangle. The column case meets only items 1 and 4, yet reports first 1 and count 4, which also
// covers 2 and 3.
TEST_F(ImageListView, theVisibleRangeRunsFromTheFirstToTheLastItemThatMeetsTheRectangle)
{
    addItems(7);
    layOut(323); // rows at y 10, 129, 248; columns at x 10, 114, 218
    const struct {
        const char* name;
        CRect rect;
        int32_t first;
        int32_t count;
    } cases[] = {
        {"the top row", {0, 0, 323, 100}, 0, 3},
        {"two rows", {0, 100, 323, 40}, 0, 6},
        {"the gap between rows", {0, 119, 323, 10}, -1, 0},
        {"the second row's first line", {0, 120, 323, 10}, 3, 3},
        {"below every item", {0, 400, 323, 100}, -1, 0},
        {"one column over two rows", {130, 50, 20, 100}, 1, 4},
        {"the last row", {0, 248, 323, 200}, 6, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting at 99 shows that both outputs are written even when nothing is visible; then
        // they become -1 and 0. The gap case gives that because row 0 ends at 119, exclusive, and
        // row 1 starts at 129.
        int32_t first = 99;
        int32_t count = 99;
        list->getVisibleItems(c.rect, first, count);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(count, c.count);
    }
}

TEST_F(ImageListView, paintsOnlyTheItemsThatMeetTheClip)
{
    // Guards against leaving out items of a second row that a narrow clip
    // over two rows meets.
    addItems(7);
    layOut(323);
    EXPECT_EQ(
        paintCalls({130, 50, 20, 100}, "drawTextInRect"),
        (Lines{"drawTextInRect 116,104,90,13 \"1\" 0.5 0 clip", "drawTextInRect 116,223,90,13 \"4\" 0.5 0 clip"}));
    EXPECT_EQ(paintCalls({0, 0, 323, 1000}, "drawTextInRect").size(), 7u);
}

// The picture box is 80 by 80 at (17,17): the item's 10 + item margin 2 + area margin 5. A picture
// is scaled to fit it, and a smaller one is enlarged, as 60 by 60 shows. For 300 by 200 the height
// is 80 * 200 / 300 = 53 and the top is 17 + (80 - 53) / 2 = 30, both cut toward zero.
TEST_F(ImageListView, paintsTheThumbnailFittedAndCentredInItsFrameAndTheCaption)
{
    const P<korvo::gui::IImage> areaBack = pictureOf(3, 3);
    list->setImageAreaBackground(0, areaBack.get(), {});
    const struct {
        const char* name;
        CSize picture;
        CRect drawn;
    } cases[] = {
        {"wide: full width, centred vertically", {200, 50}, {17, 47, 80, 20}},
        {"tall: full height, centred horizontally", {50, 200}, {47, 17, 20, 80}},
        {"square fills the box", {60, 60}, {17, 17, 80, 80}},
        {"3 by 2: height cut toward zero", {300, 200}, {17, 30, 80, 53}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again with a single item, so it is always item 0 in the first cell.
        list->getItems()->clear();
        list->addItem(String("a.jpg"), nullptr);
        layOut(200);
        list->setItemImage(0, pictureOf(c.picture.width, c.picture.height).get());
        const P<testsupport::CRecordingDraw> draw = korvo::adopt(new testsupport::CRecordingDraw);
        // Names the objects in the recorder, so the recorded lines show a readable word for each
        // picture.
        draw->name(areaBack.get(), "areaBack");
        draw->name(list->getItemImage(0).get(), "thumbnail");
        inner()->paint(inner(), draw.get());
        const CRect& d = c.drawn;
        // The area background surrounds the scaled picture by the 5 pixel margins and not the
        // whole box, so its size follows the picture's shape.
        const CRect frameRect{d.x - 5, d.y - 5, d.width + 10, d.height + 10};
        auto text = [](const CRect& r) {
            return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + ","
                + std::to_string(r.height);
        };
        EXPECT_EQ(draw->calls,
                  (Lines{"drawImageScaled " + text(frameRect) + " areaBack src 0,0,3,3",
                         "drawImageScaled " + text(d) + " thumbnail", "setColor #000000",
                         "drawTextInRect 12,104,90,13 \"a.jpg\" 0.5 0 clip"}));
    }
}

// The item background covers the full 94 by 109 rectangle. The area background is set too, but it
// is drawn only around a thumbnail, so it must not appear here.
TEST_F(ImageListView, anItemWithoutThumbnailShowsItsBackgroundAndCaptionOnly)
{
    const P<korvo::gui::IImage> itemBack = pictureOf(3, 3);
    const P<korvo::gui::IImage> areaBack = pictureOf(3, 3);
    list->setItemBackground(0, itemBack.get(), {});
    list->setImageAreaBackground(0, areaBack.get(), {});
    list->addItem(String("a.jpg"), nullptr);
    layOut(200);
    const P<testsupport::CRecordingDraw> draw = korvo::adopt(new testsupport::CRecordingDraw);
    draw->name(itemBack.get(), "itemBack");
    draw->name(areaBack.get(), "areaBack");
    inner()->paint(inner(), draw.get());
    EXPECT_EQ(draw->calls,
              (Lines{"drawImageScaled 10,10,94,109 itemBack src 0,0,3,3", "setColor #000000",
                     "drawTextInRect 12,104,90,13 \"a.jpg\" 0.5 0 clip"}));
}

// The fake font is 7 pixels per character and a caption has 94 - 2 * 2 = 90 pixels, so 12
// characters (84 pixels) fit. The long caption is cut to nine characters plus three dots, which
// makes twelve again.
TEST_F(ImageListView, captionsAreCentredCutWithDotsWhenTooWideAndBlackWhenSelected)
{
    list->setTextColor(korvo::CColor::fromRGB(0x12, 0x34, 0x56));
    list->addItem(String("short.jpg"), nullptr);
    list->addItem(String("a-caption-much-too-wide.jpg"), nullptr);
    // Twelve characters of 7 pixels fill the 90 pixels but for 6.
    list->addItem(String("twelve.x.jpg"), nullptr);
    layOut(400);
    list->setSelectedIndex(1);
    const P<testsupport::CRecordingDraw> draw = korvo::adopt(new testsupport::CRecordingDraw);
    inner()->paint(inner(), draw.get());
    EXPECT_EQ(draw->calls,
              (Lines{"setColor #123456", "drawTextInRect 12,104,90,13 \"short.jpg\" 0.5 0 clip", "setColor #000000",
                     "drawTextInRect 116,104,90,13 \"a-caption...\" 0.5 0 clip", "setColor #123456",
                     "drawTextInRect 220,104,90,13 \"twelve.x.jpg\" 0.5 0 clip"}));
}

// Hits are tested against the item rectangle with its far edges excluded: (207,118) is the last
// pixel of item 1, while x 104 is the first one past item 0. Presses on the selected item or
// beside the items keep the selection, redraw nothing and send no callback.
TEST_F(ImageListView, aPressOnAnItemSelectsItRedrawsBothAndCallsBack)
{
    addItems(4);
    layOut(323);
    const P<CSelectionWatcher> watcher = korvo::adopt(new CSelectionWatcher);
    korvo::addCallback(list->getSelectionCallbacks(),
                       korvo::makeMethodCallback(watcher.get(), &CSelectionWatcher::selected));
    const struct {
        const char* name;
        CPoint position;
        int32_t selected;
        Lines redrawn;
    } cases[] = {
        // Selected, then framed as the list takes the focus.
        {"the first item's corner",
         {10, 10},
         0,
         {"inner redraw 10,10,94,109 false", "inner redraw 10,10,94,109 false"}},
        {"the second item's far corner",
         {207, 118},
         1,
         {"inner redraw 10,10,94,109 false", "inner redraw 114,10,94,109 false"}},
        {"the same item again", {150, 50}, 1, {}},
        {"between items", {104, 50}, 1, {}},
        {"below the items", {20, 300}, 1, {}},
        {"an item of the second row",
         {10, 129},
         3,
         {"inner redraw 114,10,94,109 false", "inner redraw 10,129,94,109 false"}},
    };
    std::vector<int32_t> expectedCalls;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The press goes through the window's fake core, so it takes the input route and does not
        // call the list directly.
        coreOf(inner())->fireMouseButton(0, 0, c.position);
        EXPECT_EQ(list->getSelectedIndex(), c.selected);
        Lines redrawn;
        // Taking the log on each round limits the comparison to this press. Lines other than
        // redraws are left out.
        for (const std::string& line : log().take()) {
            if (line.find(" redraw ") != std::string::npos)
                redrawn.push_back(line);
        }
        EXPECT_EQ(redrawn, c.redrawn);
        // In this table a redraw goes with a changed selection, so only those cases add an
        // expected callback.
        if (!c.redrawn.empty())
            expectedCalls.push_back(c.selected);
        EXPECT_EQ(watcher->heard, expectedCalls);
        EXPECT_TRUE(inner()->hasFocus()) << "every press focuses the list";
    }
    // The expected sender is the IBase reached through the list's IWindow side, so the cast goes
    // that way.
    EXPECT_EQ(watcher->lastSender, static_cast<korvo::IBase*>(static_cast<korvo::gui::IWindow*>(list.get())));
    list->setSelectedIndex(-1);
    // Clearing the selection from code calls back as well, with -1.
    EXPECT_EQ(watcher->heard.back(), -1);
    // The list belongs to the fixture and outlives this local watcher, so the callback is taken
    // off before the watcher's reference goes.
    korvo::removeCallback(list->getSelectionCallbacks(), watcher.get(), nullptr);
}

// The second argument of sort reaches the comparison as a pointer to a bool, and null means
// ignoring case. Then "b.jpg" precedes "B2.jpg" because the dot sorts before the digit 2; with
// case, capitals come before small letters.
TEST_F(ImageListView, sortsCaptionsIgnoringCaseUnlessAskedAndRefusesOtherElements)
{
    for (const char* name : {"b.jpg", "C.jpg", "a.jpg", "B2.jpg"})
        list->addItem(String(name), nullptr);
    auto captions = [&] {
        std::vector<std::string> texts;
        for (int32_t i = 0; i < list->getItems()->getSize(); ++i)
            texts.push_back(testsupport::utf8(inner()->itemAt(i).text));
        return texts;
    };
    list->getItems()->sort(&CImageListView::compareItems, nullptr);
    EXPECT_EQ(captions(), (std::vector<std::string>{"a.jpg", "b.jpg", "B2.jpg", "C.jpg"}));
    bool caseSensitive = true;
    list->getItems()->sort(&CImageListView::compareItems, &caseSensitive);
    EXPECT_EQ(captions(), (std::vector<std::string>{"B2.jpg", "C.jpg", "a.jpg", "b.jpg"}));

    // An element that is no list item makes the comparison throw, and the error comes out through
    // sort.
    list->getItems()->add(korvo::adopt<korvo::IBase>(new korvo::CInt(1)));
    EXPECT_THROW(list->getItems()->sort(&CImageListView::compareItems, nullptr), korvo::CCastError);
}

// Item 4 spans y 222 to 318 and the view is 150 high, so scrolling down stops at 318 - 150 = 168,
// with its bottom edge just visible. Item 1 lies above that view, so scrolling up stops at its
// top, y 10. Item 0 shares that row and causes no movement.
TEST_F(ImageListView, ensureItemVisibleScrollsTheLeastDistance)
{
    // Without a core captions measure 0: items are 94 x 96, two columns at
    // 300, rows at y 10, 116 and 222.
    const P<CImageListView> detached = korvo::adopt(new CImageListView);
    detached->setImageAreaMargins({5, 5, 5, 5});
    detached->setItemMargins({2, 2, 2, 2});
    for (int32_t i = 0; i < 6; ++i)
        detached->addItem(String("x"), nullptr);
    detached->setSize({300, 150});
    CImageListView::CInnerWindow* canvas = detached->getInnerWindow().get();
    canvas->setSize({300, 1000});
    canvas->layoutItems();
    detached->ensureItemVisible(4);
    EXPECT_EQ(detached->getScrollPosition(), (CPoint{0, 222 + 96 - 150}));
    detached->ensureItemVisible(1);
    EXPECT_EQ(detached->getScrollPosition(), (CPoint{0, 10}));
    detached->ensureItemVisible(0);
    EXPECT_EQ(detached->getScrollPosition(), (CPoint{0, 10})) << "already in view";
}

}
