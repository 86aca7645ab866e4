/*
 * Holds a horizontal and a vertical alignment as two doubles, stored and returned as given: no
 * range is checked here, so the code that reads them must cope with any value.
 */
#include "korvo/gui/layout/LayoutParams.h"

namespace korvo::gui {

CLayoutParams::CLayoutParams(double horizontal, double vertical) : m_horzAlign(horizontal), m_vertAlign(vertical)
{
}

void CLayoutParams::setHorzAlign(double align)
{
    m_horzAlign = align;
}

double CLayoutParams::getHorzAlign() const
{
    return m_horzAlign;
}

void CLayoutParams::setVertAlign(double align)
{
    m_vertAlign = align;
}

double CLayoutParams::getVertAlign() const
{
    return m_vertAlign;
}

void CLayoutParams::setAlign(double horizontal, double vertical)
{
    m_horzAlign = horizontal;
    m_vertAlign = vertical;
}

}
