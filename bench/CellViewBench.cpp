// The cell view on the tests' fake window system, its call log switched off,
// with 10,000 rows of two text columns that size themselves to their texts:
// - a full layout against one pass of the measuring font over the cells'
//   texts (the layout measures each cell once; target at most twice), and
//   against the same pass taking each text out of its cell first;
// - painting one screenful of the 10,000 rows against the same paint with
//   100 rows (only the visible rows are walked; target at most 1.2 times);
// - selecting a range of 5,000 rows against one pass of a row iterator over
//   them (target at most twice).
// The ratios of the medians are printed at the end.
#include "korvo/gui/cellview/CCellView.h"

#include "korvo/Cast.h"
#include "korvo/IString.h"
#include "korvo/gui/cellview/CCellViewContentPanel.h"
#include "korvo/gui/cellview/CGenericCellViewModel.h"
#include "korvo/gui/cellview/CTextCellViewColumn.h"
#include "support/MedianReporter.h"
#include "support/ScopedMutexFactory.h"
#include "support/gui/FakeWindowSystem.h"
#include "support/gui/TestWindows.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;
using namespace benchsupport;

namespace {

constexpr int32_t manyRows = 10000;
constexpr int32_t fewRows = 100;
constexpr int32_t rangeRows = 5000;

// A drawing context that draws nothing, so that painting measures the view.
class CNullDraw : public CObject, public IDraw {
public:
    CRect clip;

    void setColor(CColor newColor) override { m_color = newColor; }
    CColor getColor() const override { return m_color; }
    void setOpacity(double) override {}
    double getOpacity() const override { return 1.0; }
    void multiplyOpacity(double) override {}
    void setFont(P<IFont>) override {}
    P<IFont> getFont() const override { return nullptr; }
    void translate(CPoint) override {}
    void pushClipRect(const CRect&) override { ++m_depth; }
    void popClipRect() override { --m_depth; }
    void setClipRect(const CRect&) override {}
    CRect getClipRect() const override { return clip; }
    P<IDrawState> saveState() override { return nullptr; }
    void restoreState(IDrawState*) override {}
    int32_t getTextWidth(const String& text) const override { return 7 * text.length(); }
    CSize getTextExtent(const String& text) const override { return {getTextWidth(text), 13}; }
    void drawPixel(CPoint) override {}
    void drawLine(CPoint, CPoint) override {}
    void drawRect(const CRect&) override {}
    void fillRect(const CRect&) override {}
    void drawEllipse(const CRect&, int32_t) override {}
    void fillEllipse(const CRect&) override {}
    void drawText(CPoint, const String&) override {}
    void drawTextInRect(const CRect&, const String& text, double, double, bool) override
    {
        benchmark::DoNotOptimize(text.length());
    }
    void drawImage(CPoint, IImage*, const CRect*) override {}
    void drawImageScaled(const CRect&, IImage*, const CRect*) override {}
    void drawIcon(CPoint, IIcon*) override {}
    void flush() override {}

private:
    CColor m_color;
    int32_t m_depth = 0;
};

// A shown cell view with rows of two text cells each.
class CShownCellView {
public:
    explicit CShownCellView(int32_t rowCount)
        : m_system(adopt(new CFakeWindowSystem("bench")))
        , m_top(adopt(new CTestTopLevelWindow(nullptr, m_system.get())))
    {
        m_system->log->enabled = false;
        m_top->ensureCore();
        m_model->setMaxColumnID(1);
        for (int32_t i = 0; i < rowCount; ++i) {
            m_model->insertRow(-1);
            for (int32_t c = 0; c < 2; ++c) {
                String text =
                    String::fromLatin1(("row " + std::to_string(i) + " cell " + std::to_string(c)).c_str());
                m_model->setCell(c, i, text.get());
                m_texts.push_back(std::move(text));
            }
        }
        for (int32_t c = 0; c < 2; ++c) {
            const auto column = adopt(new CTextCellViewColumn(c));
            column->setAutoWidth(true);
            m_view->addColumn(column.get());
        }
        m_view->setModel(m_model.get());
        m_view->setRect({0, 0, 400, 300});
        m_view->doLayout();
    }

    CCellView& view() { return *m_view; }
    CGenericCellViewModel& model() { return *m_model; }
    const std::vector<String>& texts() const { return m_texts; }

private:
    ScopedMutexFactory m_mutexFactory;
    P<CFakeWindowSystem> m_system;
    P<CTestTopLevelWindow> m_top;
    P<CCellView> m_view = adopt(new CCellView(m_top.get(), nullptr));
    P<CGenericCellViewModel> m_model = adopt(new CGenericCellViewModel());
    std::vector<String> m_texts;
};

void fullLayout(benchmark::State& state)
{
    CShownCellView shown(manyRows);
    for (auto _ : state)
        shown.view().doLayout();
}
BENCHMARK(fullLayout)->Unit(benchmark::kMillisecond)->Repetitions(5);

void measureCellTexts(benchmark::State& state)
{
    CShownCellView shown(manyRows);
    const PFrail<IFont> windowFont;
    for (auto _ : state) {
        int32_t widest = 0;
        for (const String& text : shown.texts())
            widest = std::max(widest, shown.view().getTextExtent(text, windowFont, 0).width);
        benchmark::DoNotOptimize(widest);
    }
}
BENCHMARK(measureCellTexts)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The same pass, taking each text out of its cell in the model first (the
// least that any layout of the cells does).
void measureModelCells(benchmark::State& state)
{
    CShownCellView shown(manyRows);
    CGenericCellViewModel& model = shown.model();
    const PFrail<IFont> windowFont;
    for (auto _ : state) {
        int32_t widest = 0;
        for (int32_t i = 0; i < manyRows; ++i) {
            for (int32_t c = 0; c < 2; ++c) {
                const P<IBase> cell = model.getCell(c, i);
                const String text(cast<IString>(cell.get()));
                widest = std::max(widest, shown.view().getTextExtent(text, windowFont, 0).width);
            }
        }
        benchmark::DoNotOptimize(widest);
    }
}
BENCHMARK(measureModelCells)->Unit(benchmark::kMillisecond)->Repetitions(5);

void paintScreenful(benchmark::State& state)
{
    CShownCellView shown(static_cast<int32_t>(state.range(0)));
    CCellViewContentPanel& panel = *shown.view().getContentPanel();
    const auto draw = adopt(new CNullDraw());
    shown.view().getVisibleRect(draw->clip);
    for (auto _ : state)
        panel.paint(&panel, draw.get());
}
BENCHMARK(paintScreenful)->Arg(manyRows)->Arg(fewRows)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void selectRange(benchmark::State& state)
{
    CShownCellView shown(manyRows);
    CGenericCellViewModel& model = shown.model();
    model.setAnchor(&model, 0);
    const auto row = adopt(new CGenericCellViewRowIterator(&model, true));
    for (int32_t i = 0; i < rangeRows; ++i)
        row->next();
    bool select = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(model.selectRange(row.get(), select));
        select = !select;
    }
}
BENCHMARK(selectRange)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void walkRange(benchmark::State& state)
{
    CShownCellView shown(manyRows);
    const auto row = adopt(new CGenericCellViewRowIterator(&shown.model(), true));
    for (auto _ : state) {
        row->reset();
        int32_t selected = 0;
        for (int32_t i = 0; i < rangeRows && row->next(); ++i)
            selected += row->getFlags() & cellViewRowSelected;
        benchmark::DoNotOptimize(selected);
    }
}
BENCHMARK(walkRange)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    CMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios of the medians:\n");
    printRatio(reporter, "fullLayout", "measureCellTexts", 2.0);
    printRatio(reporter, "fullLayout", "measureModelCells", 2.0);
    printRatio(reporter, "paintScreenful/10000", "paintScreenful/100", 1.2);
    printRatio(reporter, "selectRange", "walkRange", 2.0);
    benchmark::Shutdown();
    return 0;
}
