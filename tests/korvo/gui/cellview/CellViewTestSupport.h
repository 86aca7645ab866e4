// Shared helpers of the cell-view tests: models whose rows are named by the
// text in column 0 ("r0", "r1", ...), the names of the selected rows, and a
// recorder of row-state callbacks.
#pragma once

#include "korvo/Callbacks.h"
#include "korvo/Cast.h"
#include "korvo/Object.h"
#include "korvo/String.h"
#include "korvo/gui/cellview/CGenericCellViewModel.h"
#include "support/PlainObject.h"
#include "support/StringText.h"

#include <cstdint>
#include <string>
#include <vector>

namespace celltest {

// A plain object to hand in as a cell or a row object.
using testsupport::CPlainObject;

inline korvo::String text(const std::string& utf8)
{
    return testsupport::fromUtf8(utf8);
}

// Sets a text cell; the model keeps its own reference.
inline void setText(korvo::gui::CGenericCellViewData& data, int32_t columnID, int32_t index, const std::string& utf8)
{
    data.setCell(columnID, index, text(utf8).get());
}

inline std::string cellText(korvo::IBase* cell)
{
    auto* string = korvo::cast<korvo::IString>(cell);
    return string ? testsupport::utf8(korvo::String(string)) : "<none>";
}

// The name of the iterator's current row.
inline std::string rowName(korvo::gui::ICellViewRowIterator* row)
{
    return row ? cellText(row->getCell(0).get()) : "<no row>";
}

// A model with the rows named r0 .. r(count-1), each heightPx high.
inline korvo::P<korvo::gui::CGenericCellViewModel> namedModel(int32_t count, int32_t heightPx = 20)
{
    auto model = korvo::adopt(new korvo::gui::CGenericCellViewModel());
    for (int32_t i = 0; i < count; ++i) {
        model->insertRow(-1);
        setText(*model, 0, i, "r" + std::to_string(i));
    }
    model->layoutRowsUniform(heightPx);
    return model;
}

// The names of the rows the iterator walks from its current state on.
inline std::vector<std::string> walk(korvo::gui::ICellViewRowIterator* row)
{
    std::vector<std::string> names;
    while (row->next())
        names.push_back(rowName(row));
    return names;
}

inline std::vector<std::string> selectedRows(korvo::gui::ICellViewModel& model)
{
    std::vector<std::string> names;
    korvo::gui::ICellViewRowIterator* row = model.getRowIterator();
    while (row->next()) {
        if (row->isSelected())
            names.push_back(rowName(row));
    }
    return names;
}

// Records every row-state change as "name old->new".
class CRowStateRecorder : public korvo::CObject {
public:
    std::vector<std::string> changes;

    void onRowState(korvo::IBase* sender)
    {
        auto* change = korvo::cast<korvo::gui::ICellViewRowStateChange>(sender);
        changes.push_back(rowName(change->getRow()) + " " + std::to_string(change->getOldFlags()) + "->"
                          + std::to_string(change->getNewFlags()));
    }

    void listenTo(korvo::gui::ICellViewModel& model)
    {
        korvo::addCallback(model.getCallbacks(), korvo::makeMethodCallback(this, &CRowStateRecorder::onRowState));
    }
};

}

namespace celltest {

// A row iterator standing on one made-up row, for the columns' painting and
// hit tests: its level, children, expansion and vertical range are set
// directly.
class CStubRow : public korvo::CObject, public korvo::gui::ICellViewRowIterator {
public:
    int32_t level = 0;
    bool children = false;
    bool expanded = false;
    int32_t top = 0;
    int32_t height = 20;
    korvo::P<korvo::IBase> cell;
    int32_t expandCalls = 0;

    int32_t getVisibleRowCount() const override { return 1; }
    bool next() override { return false; }
    void reset() override {}
    korvo::P<korvo::IBase> getCell(int32_t) const override { return cell; }
    korvo::P<korvo::IBase> getCellAlternative(int32_t) const override { return nullptr; }
    korvo::P<korvo::IBase> getRowObject() const override { return nullptr; }
    void setSelected(bool) override {}
    bool isSelected() const override { return false; }
    void setSelectable(bool) override {}
    bool isSelectable() const override { return true; }
    void setExpanded(bool expand) override
    {
        expanded = expand;
        ++expandCalls;
    }
    bool isExpanded() const override { return expanded; }
    void setAnchor() override {}
    bool isAnchor() const override { return false; }
    void setFlags(int32_t) override {}
    int32_t getFlags() const override { return expanded ? korvo::gui::cellViewRowExpanded : 0; }
    bool hasChildren() const override { return children; }
    void setVerticalRange(int32_t newTop, int32_t newHeight) override
    {
        top = newTop;
        height = newHeight;
    }
    void getVerticalRange(int32_t& outTop, int32_t& outHeight) const override
    {
        outTop = top;
        outHeight = height;
    }
    bool isEven() const override { return true; }
    int32_t getLevel() const override { return level; }
    bool isFirst() const override { return true; }
    bool isLast() const override { return true; }
    korvo::P<korvo::gui::ICellViewRowMarker> createMarker() override { return nullptr; }
    bool isAtMarker(const korvo::gui::ICellViewRowMarker*) const override { return false; }
    bool isMarkerBelow(const korvo::gui::ICellViewRowMarker*) const override { return false; }
};

}
