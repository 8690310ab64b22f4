// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

class QFontMetrics;

// A panel of the status bar that never cuts a text silently: a text wider than the panel is
// shortened with "…" and shown whole in the tooltip and to screen readers. A path is
// shortened in its middle, so the words before it and the file name stay readable.
class Statusfeld : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

    void setzeText(const QString& text);
    void setzePfad(const QString& vorspann, const QString& pfad);
    // The whole text, as set.
    QString ganzerText() const { return m_vorspann + m_pfad; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void zeige();
    QString kurzerPfad(const QFontMetrics& fm, int breite) const;

    QString m_vorspann, m_pfad;
};
