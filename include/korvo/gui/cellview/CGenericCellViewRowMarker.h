// A marker that follows one row of a CGenericCellViewData. The data keeps an
// unowned entry for every marker on its rows and moves or invalidates the
// marker as rows come and go; the caller owns the marker. A marker that goes
// away while valid takes its entry out of the data.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/gui/cellview/CellViewRows.h"

#include <cstdint>

namespace korvo::gui {

class CGenericCellViewData;

class IGenericCellViewRowMarker : public ICellViewRowMarker {
public:
    // Null once invalid.
    virtual P<CGenericCellViewData> getData() const = 0;
    virtual void setIndex(int32_t index) = 0;
    // -1 once invalid.
    virtual int32_t getIndex() const = 0;
    // Stops tracking for good and leaves the data's list.
    virtual void invalidate() = 0;
};

class CGenericCellViewRowMarker : public CObject, public IGenericCellViewRowMarker {
public:
    CGenericCellViewRowMarker(CGenericCellViewData* data, int32_t index);
    ~CGenericCellViewRowMarker() override;

    bool isValid() const override;
    P<CGenericCellViewData> getData() const override;
    void setIndex(int32_t index) override;
    int32_t getIndex() const override;
    void invalidate() override;

    // The data without a reference, for comparisons.
    CGenericCellViewData* getDataPointer() const { return m_data; }

private:
    CGenericCellViewData* m_data;
    int32_t m_index;
};

}
