/*
 * Keeps the caption, width mode, size limits and cell index of one table column and tells the view
 * it belongs to when one of them changes. Each of those setters stores the new value before it
 * calls the view, so the getters already answer with it during the call. While m_view is null the
 * setters only store. The attached object and the user object are just kept, and replacing them
 * tells the view nothing.
 */
#include "korvo/gui/widgets/CTableViewColumn.h"

#include "korvo/gui/widgets/TableView.h"

namespace korvo::gui {

CTableViewColumn::CTableViewColumn(const String& caption, int32_t cellIndex, int32_t widthMode)
    : m_caption(caption)
    , m_cellIndex(cellIndex)
    , m_widthMode(widthMode)
{
}

void CTableViewColumn::setCaption(const String& caption)
{
    m_caption = caption;
    if (m_view)
        m_view->columnCaptionChanged(this);
}

String CTableViewColumn::getCaption() const
{
    return m_caption;
}

void CTableViewColumn::setWidthMode(int32_t mode)
{
    m_widthMode = mode;
    if (m_view)
        m_view->columnWidthChanged(this);
}

int32_t CTableViewColumn::getWidthMode() const
{
    return m_widthMode;
}

void CTableViewColumn::setSizeLimits(IGUISizeLimits* limits)
{
    m_sizeLimits = limits;
    if (m_view)
        m_view->columnWidthChanged(this);
}

P<IGUISizeLimits> CTableViewColumn::getSizeLimits() const
{
    return m_sizeLimits;
}

void CTableViewColumn::setCellIndex(int32_t cellIndex)
{
    m_cellIndex = cellIndex;
    if (m_view)
        m_view->columnCellIndexChanged(this);
}

int32_t CTableViewColumn::getCellIndex() const
{
    return m_cellIndex;
}

void CTableViewColumn::setAttachedObject(IBase* object)
{
    m_attachedObject = object;
}

P<IBase> CTableViewColumn::getAttachedObject() const
{
    return m_attachedObject;
}

void CTableViewColumn::setUserObject(IBase* object)
{
    m_userObject = object;
}

P<IBase> CTableViewColumn::getUserObject() const
{
    return m_userObject;
}

P<ITableView> CTableViewColumn::getTableView()
{
    return P<ITableView>(m_view);
}

PC<ITableView> CTableViewColumn::getTableViewConst() const
{
    return PC<ITableView>(m_view);
}

void CTableViewColumn::setTableView(ITableView* view)
{
    // The old view lets the column go before the new one is stored. The column does not add itself
    // to the new view here.
    if (m_view)
        m_view->removeColumn(this);
    m_view = view;
}

void CTableViewColumn::clearTableView(ITableView* view)
{
    // A call from a view that the column has already left changes nothing, so it cannot cut the
    // column off from its present view.
    if (m_view == view)
        m_view = nullptr;
}

}
