// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/dialoge.h"

#include "core/datenbank.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QQueue>

#include <functional>

namespace Dialoge {
namespace {
// Read by every prompt function: when true, none of them opens a window.
bool g_testmodus = false;
// Empty unless setzeTransaktionsprüfung was called; testAntwort then skips the check.
std::function<void(const QString&)> g_beiOffenerTransaktion;
// Function-local statics are built on first use and shared by every prompt kind.
QQueue<QVariant>& antworten()
{
    static QQueue<QVariant> q;
    return q;
}
QList<Gezeigt>& protokoll()
{
    static QList<Gezeigt> p;
    return p;
}
// In test mode: the queued answer, or an invalid QVariant when none is queued.
QVariant testAntwort(const QString& art, const QString& titel, const QString& text)
{
    // The prompt is logged before any answer is taken, so unanswered prompts show up in gezeigt()
    // too.
    protokoll().append({art, titel, text});
    // A real prompt here would run the event loop with the transaction open.
    if (g_beiOffenerTransaktion && Datenbank::offeneSchreibtransaktionen() > 0)
        g_beiOffenerTransaktion(QStringLiteral("%1 \"%2\"").arg(art, titel));
    // One queue serves every kind of prompt, first in, first out, so answers must be queued in the
    // order the prompts come.
    return antworten().isEmpty() ? QVariant() : antworten().dequeue();
}
} // namespace

QMessageBox::StandardButton meldung(QWidget* parent, QMessageBox::Icon icon, const QString& titel, const QString& text,
                                    QMessageBox::StandardButtons knöpfe, QMessageBox::StandardButton vorgabe)
{
    if (g_testmodus) {
        const QVariant a = testAntwort(QStringLiteral("meldung"), titel, text);
        if (a.isValid())
            return QMessageBox::StandardButton(a.toInt());
        // With no answer, the result is Ok if offered, else No, else Cancel; for example, Yes|No
        // gives No.
        return knöpfe.testFlag(QMessageBox::Ok) ? QMessageBox::Ok
                                                : (knöpfe.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Cancel);
    }
    // A lone carriage return is a line break in the program's texts; Qt breaks only at LF.
    QString anzeige = text;
    // CRLF is replaced first, so a pair becomes one LF rather than two.
    anzeige.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(icon, titel, anzeige, knöpfe, parent);
    // NoButton leaves the default choice to QMessageBox.
    if (vorgabe != QMessageBox::NoButton)
        box.setDefaultButton(vorgabe);
    return QMessageBox::StandardButton(box.exec());
}

bool frage(QWidget* p, const QString& text, const QString& titel, QMessageBox::Icon icon)
{
    if (g_testmodus) {
        const QVariant a = testAntwort(QStringLiteral("frage"), titel, text);
        // In test mode the question does not go through meldung, so it is logged once as "frage",
        // and any answer but Yes, including none, counts as No.
        return a.isValid() && QMessageBox::StandardButton(a.toInt()) == QMessageBox::Yes;
    }
    return meldung(p, icon, titel, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

QString dateiÖffnen(QWidget* p, const QString& titel, const QString& ordnerOderDatei, const QString& filter)
{
    if (g_testmodus)
        return testAntwort(QStringLiteral("öffnen"), titel, ordnerOderDatei).toString();
    return QFileDialog::getOpenFileName(p, titel, ordnerOderDatei, filter);
}

QString dateiSpeichern(QWidget* p, const QString& titel, const QString& vorschlag, const QString& filter, const QString& endung,
                       bool überschreibenFragen)
{
    if (g_testmodus)
        return testAntwort(QStringLiteral("speichern"), titel, vorschlag).toString();
    QFileDialog dlg(p, titel, vorschlag, filter);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // The default suffix is set without its dot, so ".csv" becomes "csv".
    dlg.setDefaultSuffix(endung.startsWith(QLatin1Char('.')) ? endung.mid(1) : endung);
    if (!überschreibenFragen)
        dlg.setOption(QFileDialog::DontConfirmOverwrite);
    if (!vorschlag.isEmpty())
        dlg.selectFile(vorschlag);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().first();
}

namespace {
// "CSV-Datei (*.csv)" -> "csv"
QString endungVon(const QString& filter)
{
    const int a = filter.lastIndexOf(QStringLiteral("(*."));
    // A filter without "(*." gives an empty extension.
    return a < 0 ? QString() : filter.mid(a + 3).chopped(1).toLower();
}
} // namespace

Speicherziel dateiSpeichernAls(QWidget* p, const QString& titel, const QString& vorschlag, const QStringList& filter)
{
    QStringList antwort;
    if (g_testmodus) {
        // A single string answer becomes a one-item list; the chosen filter is then missing, and
        // the format falls to 0 below.
        antwort = testAntwort(QStringLiteral("speichern"), titel, vorschlag).toStringList();
    } else {
        QFileDialog dlg(p, titel, vorschlag, filter.join(QStringLiteral(";;")));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setDefaultSuffix(endungVon(filter.value(0)));
        // The default suffix follows whichever filter the user switches to.
        QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg](const QString& f) { dlg.setDefaultSuffix(endungVon(f)); });
        dlg.selectFile(vorschlag + QLatin1Char('.') + endungVon(filter.value(0)));
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
            antwort = QStringList{dlg.selectedFiles().first(), dlg.selectedNameFilter()};
    }
    if (antwort.isEmpty() || antwort.first().isEmpty())
        return {};
    // The index of the chosen filter; an unknown or missing filter gives -1, which max turns into
    // 0.
    Speicherziel ziel{antwort.first(), int(std::max<qsizetype>(0, filter.indexOf(antwort.value(1))))};
    const QString endung = QFileInfo(ziel.pfad).suffix().toLower();
    // A typed extension that matches a filter wins over the chosen one. Example: "liste.csv" picks
    // the CSV filter's index whichever filter was chosen.
    for (int i = 0; i < filter.size(); ++i) {
        if (!endung.isEmpty() && endungVon(filter[i]) == endung)
            return {ziel.pfad, i};
    }
    // Otherwise the chosen filter's extension is added even when the name has another one, so
    // "liste.txt" with format CSV becomes "liste.txt.csv".
    ziel.pfad += QLatin1Char('.') + endungVon(filter.value(ziel.format));
    return ziel;
}

QVariant auswahl(const QString& art, const std::function<QVariant()>& zeigen)
{
    // In test mode the window's zeigen never runs; only art is logged, with an empty title and
    // text.
    if (g_testmodus)
        return testAntwort(art, QString(), QString());
    return zeigen();
}

void setzeTransaktionsprüfung(std::function<void(const QString&)> melde)
{
    g_beiOffenerTransaktion = std::move(melde);
}

void setzeTestmodus(bool an)
{
    g_testmodus = an;
}

bool testmodus()
{
    return g_testmodus;
}

void setzeNächsteAntwort(const QVariant& antwort)
{
    // The answer goes at the back of the queue and is taken by the next prompt still unanswered.
    antworten().enqueue(antwort);
}

void verwerfeAntworten()
{
    antworten().clear();
}

int offeneAntworten()
{
    return antworten().size();
}

QList<Gezeigt> gezeigt()
{
    // Returns a copy, so a later leereProtokoll does not empty a list the caller already holds.
    return protokoll();
}

void leereProtokoll()
{
    protokoll().clear();
}
} // namespace Dialoge
