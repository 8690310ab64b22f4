#pragma once

#include "groups/stationsumgebung.h"

#include <QWidget>

// The network lamp: a circle 25 x 25 pixels, red, yellow or green, lit or dark.
class NetzLampe : public QWidget
{
    Q_OBJECT
public:
    explicit NetzLampe(QWidget* parent = nullptr);

    void setze(Lampenfarbe farbe, bool an);
    Lampenfarbe farbe() const { return m_farbe; }
    bool an() const { return m_an; }
    QColor anzeigeFarbe() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    Lampenfarbe m_farbe = Lampenfarbe::Rot;
    bool m_an = false;
};
