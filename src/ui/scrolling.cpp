/*
 * Moves a view only as far as a span and its margin need, within the content's ends.
 */
#include "ui/scrolling.h"

#include <algorithm>

namespace kivelle {

double Scrolling::contentYToShow(
    double top, double bottom, double contentY, double viewHeight, double contentHeight)
{
    constexpr double margin = 24;
    double y = contentY;
    if (bottom + margin > y + viewHeight)
        y = bottom + margin - viewHeight;
    // Checked last: a span too tall for the view shows its top.
    if (top - margin < y)
        y = top - margin;
    return std::clamp(y, 0.0, std::max(0.0, contentHeight - viewHeight));
}

} // namespace kivelle
