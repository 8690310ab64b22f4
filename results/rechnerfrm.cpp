// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/rechnerfrm.h"

#include "desk/dialoge.h"
#include "desk/nuranzeige.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {
// The client size is fixed. Eight button rows with a 34-pixel pitch start at Zeile0 = 34, so the
// last row ends at 34 + 7·34 + 32 = 304 of 309.
constexpr int Breite = 150;
constexpr int Höhe = 309;
constexpr int Rand = 2;
// Three columns of 48 pixels with 2-pixel gaps sit at x = 2, 52 and 102; the last one ends at 150
// = Breite.
constexpr int KnopfBreite = 48;
constexpr int KnopfHöhe = 32;
constexpr int Zeile0 = 34;

// A QPointer turns null once the dialog is deleted, so instanz() then builds a fresh one instead
// of returning a dangling reference.
QPointer<TRechnerFRM>& einzige()
{
    static QPointer<TRechnerFRM> f;
    return f;
}
// Holds the hand-off of the last closing, which done(), rechne() and letzteWerte() share; it
// starts as all −9999.
Rechnerwerte& letzte()
{
    static Rechnerwerte w;
    return w;
}
} // namespace

TRechnerFRM& TRechnerFRM::instanz()
{
    if (!einzige()) {
        einzige() = new TRechnerFRM;
        // The instance has no parent, so its deletion is queued when the application is about to
        // quit.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, einzige().data(), &QObject::deleteLater);
    }
    return *einzige();
}

Rechnerwerte TRechnerFRM::rechne(QWidget* besitzer, bool qvxModus)
{
    TRechnerFRM& f = instanz();
    // Runs one real showing: prepare, centre, optionally queue the scripted operator, then block
    // in exec() until done() has written letzte().
    auto zeigen = [&](const RechnerBedienung& bedienung) {
        f.vorbereiten(qvxModus);
        if (besitzer) {
            const QRect r = besitzer->window()->frameGeometry();
            // Centred on the owner's top-level frame, not on the owner widget itself.
            f.move(r.center() - QPoint(f.width() / 2, f.height() / 2));
        }
        if (bedienung)
            QTimer::singleShot(0, &f, [&f, bedienung] {
                bedienung(f);
                if (f.isVisible()) // left open by the operator: counts as cancelled
                    f.close();
            });
        f.exec();
        // The value done() just stored, wrapped so it can serve as the prompt's answer.
        return QVariant::fromValue(letzte());
    };
    const QVariant antwort = Dialoge::auswahl(QStringLiteral("Punkterechner"), [&] { return zeigen({}); });
    // There are three kinds of answer. Finished values are taken as they are. A RechnerBedienung
    // runs the real dialog under its control, and done() then fills letzte(). Anything else,
    // including an empty QVariant, resets to all −9999.
    if (antwort.metaType() == QMetaType::fromType<Rechnerwerte>())
        letzte() = antwort.value<Rechnerwerte>();
    else if (antwort.metaType() == QMetaType::fromType<RechnerBedienung>())
        zeigen(antwort.value<RechnerBedienung>());
    else
        letzte() = Rechnerwerte{};
    return letzte();
}

Rechnerwerte TRechnerFRM::letzteWerte()
{
    return letzte();
}

TRechnerFRM::TRechnerFRM(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TRechnerFRM"));
    // Starts as "Punkterechner"; zeigeStand() later copies the counts caption.
    setWindowTitle(m_rechner.Titel());
    // A fixed-size dialog with only a title and a close button; closing with that button still
    // passes through done().
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedSize(Breite, Höhe);

    m_erg = new QLineEdit(this);
    m_erg->setObjectName(QStringLiteral("Erg"));
    m_erg->setAccessibleName(QStringLiteral("Ergebnis"));
    NurAnzeige::markiere(m_erg);
    // The field never takes focus, so typed digits reach keyPressEvent instead of the line edit.
    m_erg->setFocusPolicy(Qt::NoFocus);
    m_erg->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont groß = m_erg->font();
    groß.setPixelSize(18);
    groß.setBold(true);
    m_erg->setFont(groß);
    // Height 34 − 4 − 2 = 28, which keeps the first button row free at y = 34.
    m_erg->setGeometry(Rand, Rand, Breite - 2 * Rand, Zeile0 - 2 * Rand - 2);

    auto knopf = [this](const QString& text, const QString& name, int x, int y, int w) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setGeometry(x, y, w, KnopfHöhe);
        // Keeps a focused button from becoming the dialog's default button, which Enter would
        // otherwise click.
        b->setAutoDefault(false);
        return b;
    };
    // Rows 1-3 add, row 4 is the "0" bar, rows 5-7 subtract, row 8 is "Fertig".
    const int werte[3][3] = {{20, 18, 16}, {14, 12, 10}, {8, 6, 4}};
    auto punktReihen = [&](int vorzeichen, int ersteZeile) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                // vorzeichen flips the same table, so the lower block holds −20 … −4 in the same
                // positions as the upper block.
                const int v = vorzeichen * werte[r][c];
                const QString text = (v > 0 ? QStringLiteral("+") : QString()) + QString::number(v);
                // Names combine sign and magnitude, such as "Plus20" or "Minus16", so they never
                // equal the keypad's "Plus" and "Minus".
                auto* b = knopf(text, (v > 0 ? QStringLiteral("Plus") : QStringLiteral("Minus")) + QString::number(werte[r][c]),
                                Rand + c * (KnopfBreite + Rand), Zeile0 + (ersteZeile + r) * (KnopfHöhe + 2), KnopfBreite);
                // The "tag" property marks point buttons: punktKnopf() finds buttons by it, and
                // keyPressEvent skips those that have it.
                b->setProperty("tag", v);
                QFont f = b->font();
                f.setBold(true);
                b->setFont(f);
                connect(b, &QPushButton::clicked, this, [this, v] { Plus20Click(v); });
                // Column 1 holds 18, 12 and 6 and their negatives, which vorbereiten() hides in
                // club mode.
                if (c == 1)
                    m_mitte << b;
            }
    };
    punktReihen(1, 0);
    auto* null = knopf(QStringLiteral("0"), QStringLiteral("Null"), Rand, Zeile0 + 3 * (KnopfHöhe + 2), Breite - 2 * Rand);
    // Tag 0 lets punktKnopf(0) find this bar.
    null->setProperty("tag", 0);
    punktReihen(-1, 4);
    auto* fertig = knopf(QStringLiteral("Fertig"), QStringLiteral("Fertig"), Rand, Zeile0 + 7 * (KnopfHöhe + 2), Breite - 2 * Rand);
    // "Fertig" and the keypad's "OK" both go through OKClick, so either one hands over the counts.
    connect(fertig, &QPushButton::clicked, this, &TRechnerFRM::OKClick);

    // Keypad, outside the visible area: reached from the keyboard only.
    const int außen = Breite + 20;
    for (int d = 0; d <= 9; ++d) {
        // The names "Z0" … "Z9" are what keyPressEvent looks up for a typed digit.
        auto* z = knopf(QStringLiteral("&%1").arg(d), QStringLiteral("Z%1").arg(d), außen, d * KnopfHöhe, 30);
        connect(z, &QPushButton::clicked, this, [this, d] {
            m_rechner.ziffer(d);
            zeigeStand();
        });
    }
    auto* minus = knopf(QStringLiteral("&-"), QStringLiteral("Minus"), außen + 40, 0, 30);
    connect(minus, &QPushButton::clicked, this, [this] {
        m_rechner.rechenzeichen(QLatin1Char('-'));
        zeigeStand();
    });
    auto* plus = knopf(QStringLiteral("&+"), QStringLiteral("Plus"), außen + 40, KnopfHöhe, 30);
    connect(plus, &QPushButton::clicked, this, [this] {
        m_rechner.rechenzeichen(QLatin1Char('+'));
        zeigeStand();
    });
    auto* gleich = knopf(QStringLiteral("="), QStringLiteral("IstGleich"), außen + 40, 2 * KnopfHöhe, 30);
    connect(gleich, &QPushButton::clicked, this, [this] {
        m_rechner.istGleich();
        zeigeStand();
    });
    auto* ok = knopf(QStringLiteral("OK"), QStringLiteral("OK"), außen + 40, 3 * KnopfHöhe, 30);
    connect(ok, &QPushButton::clicked, this, &TRechnerFRM::OKClick);
    // A hidden label that mirrors the pending keypad text; zeigeStand() keeps it current.
    m_calculation = new QLabel(this);
    m_calculation->setObjectName(QStringLiteral("Calculation"));
    m_calculation->hide();
}

QPushButton* TRechnerFRM::punktKnopf(int wert) const
{
    // Searches every child button, so the first match in child order wins. Buttons without a
    // "tag", such as the keypad and Fertig, never match.
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->property("tag").isValid() && b->property("tag").toInt() == wert)
            return b;
    return nullptr;
}

void TRechnerFRM::vorbereiten(bool qvxModus)
{
    // neu() runs first, so a hand-off flag left from an earlier showing cannot mark the next one
    // as confirmed.
    m_rechner.neu();
    // Club mode hides all six middle-column buttons; the other buttons stay visible.
    for (QPushButton* b : m_mitte)
        b->setVisible(!qvxModus);
    zeigeStand();
}

void TRechnerFRM::Plus20Click(int wert)
{
    m_rechner.punkt(wert);
    zeigeStand();
}

void TRechnerFRM::OKClick()
{
    // The flag is set before accept() because accept() reaches done(), which reads it through
    // schließen().
    m_rechner.übernehmen();
    accept();
}

void TRechnerFRM::zeigeStand()
{
    // All three displays are pulled from the calculator after every change; the widgets keep no
    // state of their own.
    m_erg->setText(m_rechner.Erg());
    m_calculation->setText(m_rechner.Calculation());
    setWindowTitle(m_rechner.Titel());
}

void TRechnerFRM::done(int r)
{
    // Every way out hands over: "Fertig"/"OK" the counts, anything else −9999.
    letzte() = m_rechner.schließen();
    // Redraws after the counts reset; the result text and the caption stay as last shown.
    zeigeStand();
    QDialog::done(r);
}

void TRechnerFRM::keyPressEvent(QKeyEvent* e)
{
    // Digits, "+" and "-" press the keypad button with that accelerator.
    const QString t = e->text();
    // The ASCII check keeps digits from other scripts, which isDigit() also accepts, from being
    // looked up as keypad names.
    if (t.size() == 1 && (t[0].isDigit() || t[0] == QLatin1Char('+') || t[0] == QLatin1Char('-')) && t[0].unicode() < 128) {
        const QString name = t[0] == QLatin1Char('+')   ? QStringLiteral("Plus")
                             : t[0] == QLatin1Char('-') ? QStringLiteral("Minus")
                                                        : QStringLiteral("Z") + t;
        // Looks for direct children with exactly this name. The tag check would skip a point
        // button if a name ever matched one.
        for (QPushButton* b : findChildren<QPushButton*>(name, Qt::FindDirectChildrenOnly))
            if (!b->property("tag").isValid()) {
                b->click();
                return;
            }
    }
    // Every other key, such as Escape, keeps the standard dialog handling, which ends in done().
    QDialog::keyPressEvent(e);
}

void TRechnerFRM::mousePressEvent(QMouseEvent* e)
{
    // A click on the background counts as a point button of value 0.
    Plus20Click(0);
    // The base class still receives the press. The first background click after start changes the
    // caption from "Punkterechner" to "0 / 0".
    QDialog::mousePressEvent(e);
}
