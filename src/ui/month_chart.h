#pragma once

#include "ui/painted_items.h"

#include <QColor>

#include <QList>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>
#include <algorithm>

class QPainter;

namespace kivelle {

// Progress by month: one slot per month, left to right, each with two bars
// side by side (goals, then cards) on one scale, and over them the running
// total of goals as a line on its own scale. A month without anything shows
// only its slot's mark on the base line; the highlighted month has a soft
// background. `reveal` (0…1) grows bars and line from the base line.
struct MonthChartPainter {
    QList<int> goals;
    QList<int> cards;
    QList<int> goalsSoFar;
    int highlighted = -1;
    qreal reveal = 1;
    QColor goalColor;
    QColor cardColor;
    QColor lineColor;
    QColor baseColor; // base line, guide lines and the marks of empty slots
    QColor highlightColor;

    static constexpr qreal kTopRoom = 10; // above the tallest bar and the line's end
    static constexpr qreal kMaxBarWidth = 12;
    static constexpr qreal kBarGap = 2;

    int count() const { return int(std::max({ goals.size(), cards.size(), goalsSoFar.size() })); }
    // The slot of month `i` in `box`.
    QRectF slot(const QRectF& box, int i) const;
    // The month under x (0 ≤ x < width), or -1 outside.
    static int slotAt(qreal x, qreal width, int count);
    // The two bars of month `i`, goals then cards (empty rectangles for 0).
    QRectF goalBar(const QRectF& box, int i) const;
    QRectF cardBar(const QRectF& box, int i) const;
    // The line's point of month `i`.
    QPointF linePoint(const QRectF& box, int i) const;

    void paint(QPainter* painter, const QRectF& box) const;
    bool shouldRepaint(const MonthChartPainter& old) const { return !(old == *this); }
    friend bool operator==(const MonthChartPainter&, const MonthChartPainter&) = default;

private:
    int barMax() const;
    int lineMax() const;
    qreal barWidth(const QRectF& box) const;
    QRectF bar(const QRectF& box, int i, int value, int side) const;
};

class MonthChartPaint : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<int> goals READ goals WRITE setGoals NOTIFY changed)
    Q_PROPERTY(QList<int> cards READ cards WRITE setCards NOTIFY changed)
    Q_PROPERTY(QList<int> goalsSoFar READ goalsSoFar WRITE setGoalsSoFar NOTIFY changed)
    Q_PROPERTY(int highlighted READ highlighted WRITE setHighlighted NOTIFY changed)
    Q_PROPERTY(qreal reveal READ reveal WRITE setReveal NOTIFY changed)
    Q_PROPERTY(QColor goalColor READ goalColor WRITE setGoalColor NOTIFY changed)
    Q_PROPERTY(QColor cardColor READ cardColor WRITE setCardColor NOTIFY changed)
    Q_PROPERTY(QColor lineColor READ lineColor WRITE setLineColor NOTIFY changed)
    Q_PROPERTY(QColor baseColor READ baseColor WRITE setBaseColor NOTIFY changed)
    Q_PROPERTY(QColor highlightColor READ highlightColor WRITE setHighlightColor NOTIFY changed)

public:
    explicit MonthChartPaint(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

    // The month under x of the item, or -1.
    Q_INVOKABLE int slotAt(qreal x) const { return MonthChartPainter::slotAt(x, width(), m_p.count()); }
    // The horizontal centre of month `i`'s slot.
    Q_INVOKABLE qreal slotCenter(int i) const;

    QList<int> goals() const { return m_p.goals; }
    void setGoals(const QList<int>& v) { apply(withField(m_p, &MonthChartPainter::goals, v)); }
    QList<int> cards() const { return m_p.cards; }
    void setCards(const QList<int>& v) { apply(withField(m_p, &MonthChartPainter::cards, v)); }
    QList<int> goalsSoFar() const { return m_p.goalsSoFar; }
    void setGoalsSoFar(const QList<int>& v) { apply(withField(m_p, &MonthChartPainter::goalsSoFar, v)); }
    int highlighted() const { return m_p.highlighted; }
    void setHighlighted(int v) { apply(withField(m_p, &MonthChartPainter::highlighted, v)); }
    qreal reveal() const { return m_p.reveal; }
    void setReveal(qreal v) { apply(withField(m_p, &MonthChartPainter::reveal, v)); }
    QColor goalColor() const { return m_p.goalColor; }
    void setGoalColor(const QColor& c) { apply(withField(m_p, &MonthChartPainter::goalColor, c)); }
    QColor cardColor() const { return m_p.cardColor; }
    void setCardColor(const QColor& c) { apply(withField(m_p, &MonthChartPainter::cardColor, c)); }
    QColor lineColor() const { return m_p.lineColor; }
    void setLineColor(const QColor& c) { apply(withField(m_p, &MonthChartPainter::lineColor, c)); }
    QColor baseColor() const { return m_p.baseColor; }
    void setBaseColor(const QColor& c) { apply(withField(m_p, &MonthChartPainter::baseColor, c)); }
    QColor highlightColor() const { return m_p.highlightColor; }
    void setHighlightColor(const QColor& c) { apply(withField(m_p, &MonthChartPainter::highlightColor, c)); }

Q_SIGNALS:
    void changed();

private:
    void apply(const MonthChartPainter& next);
    MonthChartPainter m_p;
};

} // namespace kivelle
