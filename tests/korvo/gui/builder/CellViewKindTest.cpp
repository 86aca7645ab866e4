/*
 * Builds cell views from layout text and checks which settings come from the attributes and which
 * stay at their defaults. Each view is made by buildCellView from a file of its own and then read
 * back through ICellView. The colour test goes through the attributes one by one and looks at the
 * whole range of colour bits, so that it catches a bit set by mistake as well as one left out.
 */
#include "GUIBuilderTestSupport.h"

#include "korvo/gui/cellview/CCellView.h"

#include <gtest/gtest.h>

#include <string>

using namespace korvo;
using namespace korvo::gui;
using namespace guibuildertest;

namespace {

class CellViewKind : public GUIBuilderTest {
protected:
    // The result is null when the built window is no cell view, so the tests check it before use.
    // It holds a reference of its own, as the local window pointer ends with the method.
    P<ICellView> buildCellView(const std::string& attributes)
    {
        // Gives v1, v2 and so on, so that the many cases of the colour test do not share a file or
        // an ID.
        const std::string id = "v" + std::to_string(++m_count);
        file(id + ".xml", "<root><cellview id='" + id + "' " + attributes + "/></root>");
        load(id + ".xml");
        const P<IWindow> window = build(id.c_str(), frame.get());
        return P<ICellView>(cast<ICellView>(window.get()));
    }

private:
    int m_count = 0;
};

TEST_F(CellViewKind, aPlainCellViewKeepsItsDefaults)
{
    const P<ICellView> view = buildCellView("");
    ASSERT_NE(view, nullptr);
    EXPECT_NE(dynamic_cast<CCellView*>(view.get()), nullptr);
    EXPECT_TRUE(view->hasVerticalLines());
    EXPECT_FALSE(view->hasHorizontalLines());
    EXPECT_EQ(view->getHorizontalPad(), 3);
    EXPECT_EQ(view->getVerticalPad(), 2);
    EXPECT_EQ(view->getLineHighlightSize(), 5);
    CColor color;
    // False means that the view has no colour of its own for this part; the variable is then not
    // to be read.
    EXPECT_FALSE(view->getColor(cellViewEvenBackColor, color));
    EXPECT_TRUE(view->hasCore());
}

TEST_F(CellViewKind, theAttributesSetLinesPaddingsAndSizes)
{
    // Each value differs from the default checked above, for instance hpad 6 against 3 and vpad 1
    // against 2, so an ignored attribute cannot pass.
    const P<ICellView> view = buildCellView("hlines='true' vlines='false' hpad='6' vpad='1' linehighlightsize='3'");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->hasHorizontalLines());
    EXPECT_FALSE(view->hasVerticalLines());
    EXPECT_EQ(view->getHorizontalPad(), 6);
    EXPECT_EQ(view->getVerticalPad(), 1);
    EXPECT_EQ(view->getLineHighlightSize(), 3);
}

TEST_F(CellViewKind, colourAttributesSetTheirBits)
{
    struct Case {
        const char* attribute;
        int32_t setBits;
    };
    // The shorter names cover two parts at once: backcolor sets bits 1 and 2, which evenbackcolor
    // and oddbackcolor set singly. The bits must agree with those getColor takes.
    const Case cases[] = {
        {"backcolor", 1 | 2},
        {"textcolor", 4 | 8},
        {"selbackcolor", 16 | 32},
        {"seltextcolor", 64 | 128},
        {"evenbackcolor", 1},
        {"oddbackcolor", 2},
        {"eventextcolor", 4},
        {"oddtextcolor", 8},
        {"selevenbackcolor", 16},
        {"seloddbackcolor", 32},
        {"seleventextcolor", 64},
        {"seloddtextcolor", 128},
        {"vlinescolor", 256},
        {"hlinescolor", 512},
        {"linehighlightcolor", 1024},
        {"headerbackcolor", 2048},
        {"headertextcolor", 4096},
        {"headerborderlightcolor", 8192},
        {"headerborderdarkcolor", 0x4000},
        {"headersortlightcolor", 0x8000},
        {"headersortdarkcolor", 0x10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        const P<ICellView> view = buildCellView(std::string(c.attribute) + "='#102030'");
        ASSERT_NE(view, nullptr);
        // Tries each single bit from 1 up to 0x10000. For backcolor the answer must be true at 1
        // and 2 and false from 4 onwards.
        for (int32_t bit = 1; bit <= 0x10000; bit <<= 1) {
            CColor color;
            const bool set = view->getColor(bit, color);
            EXPECT_EQ(set, (c.setBits & bit) != 0) << bit;
            if (set) {
                EXPECT_EQ(color, CColor::fromRGB(0x10, 0x20, 0x30)) << bit;
            }
        }
        view->removeFromParent();
    }
}

}
