// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/statusfeld.h"

#include <QFontMetrics>

// Plain text with no path part. The empty m_pfad makes zeige cut the text at the right end.
void Statusfeld::setzeText(const QString& text)
{
    m_vorspann = text;
    m_pfad.clear();
    zeige();
}

void Statusfeld::setzePfad(const QString& vorspann, const QString& pfad)
{
    m_vorspann = vorspann;
    m_pfad = pfad;
    zeige();
}

// The visible form depends on the width, so it is worked out again after each resize.
void Statusfeld::resizeEvent(QResizeEvent* e)
{
    QLabel::resizeEvent(e);
    zeige();
}

// Takes the last separator of either kind. For "C:/a/b/liste.pdf": name is "liste.pdf", ordner is
// "C:/a/b/", and auslassung is "…/".
QString Statusfeld::kurzerPfad(const QFontMetrics& fm, int breite) const
{
    // The folder gives way first, down to "…/"; the file name stays whole as long as it fits.
    const qsizetype trenner = std::max(m_pfad.lastIndexOf(QLatin1Char('/')), m_pfad.lastIndexOf(QLatin1Char('\\')));
    const QString name = m_pfad.mid(trenner + 1);
    const QString ordner = m_pfad.left(trenner + 1);
    const int rest = breite - fm.horizontalAdvance(name);
    const QString auslassung = QStringLiteral("\u2026") + m_pfad.mid(trenner, 1);
    // Without a separator there is nothing to keep whole, so the text is cut in its middle.
    if (trenner < 0)
        return fm.elidedText(m_pfad, Qt::ElideMiddle, breite);
    if (rest >= fm.horizontalAdvance(ordner))
        return m_pfad;
    // The folder is shortened in its middle only if at least three ellipsis widths are left for
    // it. Otherwise the result falls back to "…/name", cut to the whole width.
    if (rest >= fm.horizontalAdvance(auslassung) * 3)
        return fm.elidedText(ordner, Qt::ElideMiddle, rest) + name;
    return fm.elidedText(auslassung + name, Qt::ElideMiddle, breite);
}

void Statusfeld::zeige()
{
    const QFontMetrics fm(font());
    // The usable width leaves out the margin and the indent on both sides.
    const int breite = contentsRect().width() - 2 * margin() - 2 * indent();
    const QString ganz = ganzerText();
    QString sichtbar = ganz;
    if (fm.horizontalAdvance(ganz) > breite) {
        if (m_pfad.isEmpty())
            sichtbar = fm.elidedText(ganz, Qt::ElideRight, breite);
        else
            sichtbar = m_vorspann + kurzerPfad(fm, std::max(0, breite - fm.horizontalAdvance(m_vorspann)));
    }
    setText(sichtbar);
    // The tooltip is set only when the text was shortened. Screen readers always get the whole
    // text as the accessible name.
    setToolTip(sichtbar == ganz ? QString() : ganz);
    setAccessibleName(ganz);
}
