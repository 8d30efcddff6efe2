#pragma once

#include <QIconEngine>

#include <functional>

class QPainter;

namespace orbanex {

// An icon drawn by code in a square design box of kDesignSize logical pixels,
// painted anew at every size and device pixel ratio it is asked for, so it stays
// sharp on high-density screens instead of being scaled from one picture.
class DrawnIconEngine : public QIconEngine {
public:
    static constexpr int kDesignSize = 64;
    using Drawing = std::function<void(QPainter &)>;

    explicit DrawnIconEngine(Drawing drawing);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;
    QString key() const override;
    bool isNull() override { return !m_drawing; }

    // The drawing as an icon.
    static QIcon icon(Drawing drawing);

private:
    Drawing m_drawing;
};

} // namespace orbanex
