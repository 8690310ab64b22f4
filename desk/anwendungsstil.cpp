// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/anwendungsstil.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace {
// An icon that asks its source for the real one the first time it is drawn or measured.
class SpätesSymbol : public QIconEngine
{
public:
    explicit SpätesSymbol(std::function<QIcon()> quelle) : m_quelle(std::move(quelle)) {}

    void paint(QPainter* maler, const QRect& rechteck, QIcon::Mode modus, QIcon::State zustand) override
    {
        echt().paint(maler, rechteck, Qt::AlignCenter, modus, zustand);
    }
    QSize actualSize(const QSize& größe, QIcon::Mode modus, QIcon::State zustand) override
    {
        return echt().actualSize(größe, modus, zustand);
    }
    QPixmap pixmap(const QSize& größe, QIcon::Mode modus, QIcon::State zustand) override { return echt().pixmap(größe, modus, zustand); }
    QPixmap scaledPixmap(const QSize& größe, QIcon::Mode modus, QIcon::State zustand, qreal maßstab) override
    {
        return echt().pixmap(größe, maßstab, modus, zustand);
    }
    QList<QSize> availableSizes(QIcon::Mode modus, QIcon::State zustand) override { return echt().availableSizes(modus, zustand); }
    // The style's standard icons always exist; asking must not read the picture.
    bool isNull() override { return false; }
    QIconEngine* clone() const override { return new SpätesSymbol(*this); }

private:
    QIcon& echt()
    {
        if (m_quelle) {
            m_echt = m_quelle();
            m_quelle = nullptr;
        }
        return m_echt;
    }

    std::function<QIcon()> m_quelle;
    QIcon m_echt;
};
} // namespace

QIcon Anwendungsstil::standardIcon(StandardPixmap symbol, const QStyleOption* option, const QWidget* widget) const
{
    // An option may be gone by the time the icon is drawn: with one, the icon is read now.
    if (option)
        return QProxyStyle::standardIcon(symbol, option, widget);
    return QIcon(
        new SpätesSymbol([stil = QPointer<QStyle>(baseStyle()), symbol, fenster = QPointer<QWidget>(const_cast<QWidget*>(widget))] {
            return stil ? stil->standardIcon(symbol, nullptr, fenster) : QIcon();
        }));
}
