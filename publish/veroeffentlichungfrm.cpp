// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/veroeffentlichungfrm.h"

#include "desk/dialoge.h"
#include "publish/veroeffentlichung.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Names a widget for tests. Given its row label, it ties the label's mnemonic to the widget and
// uses the label text without '&' as the accessible name, e.g. "&Server:" becomes "Server:".
// Returns the widget so calls can nest.
template <typename T>
T* benannt(T* w, const char* name, QLabel* titel = nullptr)
{
    w->setObjectName(QString::fromUtf8(name));
    if (titel) {
        titel->setBuddy(w);
        w->setAccessibleName(titel->text().remove(QLatin1Char('&')));
    }
    return w;
}
} // namespace

TVeroeffentlichungFRM::TVeroeffentlichungFRM(Veroeffentlichung& v, QWidget* parent) : QDialog(parent), m_v(v)
{
    setObjectName(QStringLiteral("TVeroeffentlichungFRM"));
    setWindowTitle(QStringLiteral("Ergebnisse veröffentlichen"));

    auto* form = new QFormLayout;
    // Adds a labelled form row and returns the label, which benannt then pairs with the field.
    auto zeile = [&](const QString& text, QWidget* feld) {
        auto* l = new QLabel(text, this);
        form->addRow(l, feld);
        return l;
    };
    m_art = new QComboBox(this);
    m_art->addItems({QStringLiteral("SFTP"), QStringLiteral("WebDAV über HTTPS")});
    benannt(m_art, "CB_Art", zeile(QStringLiteral("&Verfahren:"), m_art));
    m_rechner = new QLineEdit(this);
    m_rechner->setPlaceholderText(QStringLiteral("z. B. ssh.verein.de"));
    benannt(m_rechner, "ED_Rechner", zeile(QStringLiteral("&Server:"), m_rechner));
    m_port = new QSpinBox(this);
    // Only valid TCP ports; zero cannot be entered.
    m_port->setRange(1, 65535);
    benannt(m_port, "SE_Port", zeile(QStringLiteral("Po&rt:"), m_port));
    m_ordner = new QLineEdit(this);
    m_ordner->setPlaceholderText(QStringLiteral("z. B. www/ergebnisse"));
    benannt(m_ordner, "ED_Ordner", zeile(QStringLiteral("&Ordner:"), m_ordner));
    m_benutzer = new QLineEdit(this);
    benannt(m_benutzer, "ED_Benutzer", zeile(QStringLiteral("&Benutzer:"), m_benutzer));
    m_passwort = new QLineEdit(this);
    m_passwort->setEchoMode(QLineEdit::Password);
    m_passwort->setPlaceholderText(QStringLiteral("wird nicht in den Einstellungen gespeichert"));
    benannt(m_passwort, "ED_Passwort", zeile(QStringLiteral("&Passwort:"), m_passwort));
    // The key row holds a field and a button, so it is built by hand instead of through zeile, and
    // its label is paired afterwards.
    auto* schlüsselZeile = new QHBoxLayout;
    m_schlüssel = new QLineEdit(this);
    m_schlüssel->setPlaceholderText(QStringLiteral("nur SFTP: privater Schlüssel statt Passwort"));
    m_durchsuchen = new QPushButton(QStringLiteral("Durc&hsuchen..."), this);
    m_durchsuchen->setObjectName(QStringLiteral("BT_Schluessel"));
    m_durchsuchen->setAccessibleName(QStringLiteral("Schlüsseldatei suchen"));
    schlüsselZeile->addWidget(m_schlüssel, 1);
    schlüsselZeile->addWidget(m_durchsuchen);
    auto* schlüsselTitel = new QLabel(QStringLiteral("Schlüssel&datei:"), this);
    form->addRow(schlüsselTitel, schlüsselZeile);
    benannt(m_schlüssel, "ED_Schluessel", schlüsselTitel);
    m_intervall = new QComboBox(this);
    // Entries are matched by position to Veröffentlichungsziel::intervalle in both directions, so
    // their order must follow that array.
    m_intervall->addItems({QStringLiteral("aus"), QStringLiteral("alle 2 Minuten"), QStringLiteral("alle 5 Minuten"),
                           QStringLiteral("alle 10 Minuten")});
    benannt(m_intervall, "CB_Intervall", zeile(QStringLiteral("&Automatisch:"), m_intervall));

    m_jetzt = new QPushButton(QStringLiteral("&Jetzt veröffentlichen"), this);
    m_jetzt->setObjectName(QStringLiteral("BT_Jetzt"));
    m_ergebnis = new QLabel(this);
    m_ergebnis->setObjectName(QStringLiteral("LB_Ergebnis"));
    m_ergebnis->setWordWrap(true);
    // Selectable and focusable, so the outcome can be copied and reached by keyboard. Three lines
    // are reserved so the layout does not jump when a long reason arrives.
    m_ergebnis->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_ergebnis->setFocusPolicy(Qt::StrongFocus);
    m_ergebnis->setAccessibleName(QStringLiteral("Letzte Veroeffentlichung"));
    m_ergebnis->setMinimumHeight(m_ergebnis->fontMetrics().lineSpacing() * 3);

    auto* hinweis = new QLabel(QStringLiteral("Veröffentlicht werden nur Ergebnisse, Startlisten, das Ergebnisbuch und der Stand – "
                                              "nie die Zugänge für die Eingabe per Handy."),
                               this);
    hinweis->setWordWrap(true);

    auto* knöpfe = new QDialogButtonBox(QDialogButtonBox::Close, this);
    knöpfe->button(QDialogButtonBox::Close)->setText(QStringLiteral("Schließen"));
    knöpfe->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("BT_Schliessen"));
    // The close button emits rejected, which closes the dialog.
    connect(knöpfe, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hinweis);
    layout->addWidget(m_jetzt, 0, Qt::AlignLeft);
    layout->addWidget(m_ergebnis);
    layout->addWidget(knöpfe);
    setMinimumWidth(520);

    // activated fires only on a user's choice, so setCurrentIndex in zeigeZiel does not write the
    // target back.
    connect(m_art, &QComboBox::activated, this, [this](int i) { CB_ArtChange(i); });
    connect(m_intervall, &QComboBox::activated, this, [this] { übernehmen(); });
    connect(m_jetzt, &QPushButton::clicked, this, [this] { BT_JetztClick(); });
    connect(m_durchsuchen, &QPushButton::clicked, this, [this] { BT_SchluesselClick(); });
    // editingFinished comes on Enter or on leaving the field, not on every key, so settings are
    // written once per edit. The password field is left out because it is taken only when
    // publishing.
    for (QLineEdit* e : {m_rechner, m_ordner, m_benutzer, m_schlüssel})
        connect(e, &QLineEdit::editingFinished, this, [this] { übernehmen(); });
    connect(m_port, &QSpinBox::editingFinished, this, [this] { übernehmen(); });
    // A changed tournament reloads every field. The start and end of a run refresh the state, and
    // the end may also lead to a question about the server key.
    connect(&m_v, &Veroeffentlichung::turnierGewechselt, this, &TVeroeffentlichungFRM::zeigeZiel);
    connect(&m_v, &Veroeffentlichung::gestartet, this, &TVeroeffentlichungFRM::zeigeZustand);
    connect(&m_v, &Veroeffentlichung::beendet, this, &TVeroeffentlichungFRM::laufBeendet);
    zeigeZiel();
}

void TVeroeffentlichungFRM::zeigeZiel()
{
    const Veröffentlichungsziel z = m_v.ziel();
    // Any method other than WebDAV is shown as SFTP at index 0.
    m_art->setCurrentIndex(z.art == Veröffentlichungsziel::Art::WebDav ? 1 : 0);
    m_rechner->setText(z.rechner);
    m_port->setValue(z.port);
    m_ordner->setText(z.ordner);
    m_benutzer->setText(z.benutzer);
    m_schlüssel->setText(z.schlüsselDatei);
    // The position of the target's interval in the array selects the entry at the same position.
    const auto* it = std::find(std::begin(Veröffentlichungsziel::intervalle), std::end(Veröffentlichungsziel::intervalle), z.intervall);
    m_intervall->setCurrentIndex(int(it - std::begin(Veröffentlichungsziel::intervalle)));
    zeigeZustand();
}

void TVeroeffentlichungFRM::zeigeZustand()
{
    const bool offen = m_v.turnierOffen();
    const bool sftp = m_art->currentIndex() == 0;
    for (QWidget* w : std::initializer_list<QWidget*>{m_art, m_rechner, m_port, m_ordner, m_benutzer, m_passwort, m_intervall})
        w->setEnabled(offen);
    // The key file applies only to SFTP.
    m_schlüssel->setEnabled(offen && sftp);
    m_durchsuchen->setEnabled(offen && sftp);
    // No second click while a run goes, since jetzt() would only queue a re-run.
    m_jetzt->setEnabled(offen && !m_v.läuft());
    // Order of the text: no tournament, running, last report, never published.
    if (!offen)
        m_ergebnis->setText(QStringLiteral("Es ist kein Turnier geöffnet."));
    else if (m_v.läuft())
        m_ergebnis->setText(QStringLiteral("Wird veröffentlicht..."));
    else if (m_v.hatBericht())
        m_ergebnis->setText(m_v.letzterBericht().text());
    else
        m_ergebnis->setText(QStringLiteral("Noch nicht veröffentlicht."));
}

void TVeroeffentlichungFRM::CB_ArtChange(int art)
{
    // The port follows the method while it is the other one's default.
    if (art == 1 && m_port->value() == 22)
        m_port->setValue(443);
    else if (art == 0 && m_port->value() == 443)
        m_port->setValue(22);
    // The method change is stored at once, together with any port change.
    übernehmen();
}

void TVeroeffentlichungFRM::übernehmen()
{
    if (!m_v.turnierOffen())
        return;
    // Starts from the stored target, so its fields not shown here are kept.
    Veröffentlichungsziel z = m_v.ziel();
    z.art = m_art->currentIndex() == 1 ? Veröffentlichungsziel::Art::WebDav : Veröffentlichungsziel::Art::Sftp;
    z.rechner = m_rechner->text().trimmed();
    z.port = m_port->value();
    z.ordner = m_ordner->text().trimmed();
    z.benutzer = m_benutzer->text().trimmed();
    // A key file applies only to SFTP and is dropped for WebDAV.
    z.schlüsselDatei = z.art == Veröffentlichungsziel::Art::Sftp ? m_schlüssel->text().trimmed() : QString();
    // Clamped so an empty selection (-1) cannot index outside the array; it then takes the first
    // entry.
    z.intervall = Veröffentlichungsziel::intervalle[std::clamp(m_intervall->currentIndex(), 0, 3)];
    // setzeZiel writes the settings and restarts the interval timer with the new value.
    m_v.setzeZiel(z);
    zeigeZustand();
}

void TVeroeffentlichungFRM::BT_SchluesselClick()
{
    const QString datei = Dialoge::dateiÖffnen(this, QStringLiteral("Schlüsseldatei wählen"), m_schlüssel->text(),
                                              QStringLiteral("Alle Dateien (*)"));
    // An empty name means the file dialog was cancelled, and the field keeps its text.
    if (datei.isEmpty())
        return;
    m_schlüssel->setText(datei);
    übernehmen();
}

void TVeroeffentlichungFRM::BT_JetztClick()
{
    // Takes over pending edits first, so the run uses what is on screen.
    übernehmen();
    if (!m_passwort->text().isEmpty()) {
        // Handed to the publisher for this program run and also to the secret store. The field is
        // cleared so the password does not stay in it.
        m_v.setzePasswort(m_passwort->text(), true);
        m_passwort->clear();
    }
    // Set before jetzt(): a failure found at once emits beendet within that call, and laufBeendet
    // must already see the flag.
    m_vomFenster = true;
    m_v.jetzt();
    zeigeZustand();
}

void TVeroeffentlichungFRM::laufBeendet()
{
    zeigeZustand();
    // Read and cleared at once, so a later run from the timer never leads to a question.
    const bool gefragt = m_vomFenster;
    m_vomFenster = false;
    if (!gefragt || m_v.läuft())
        return;
    // Questions only after a run the user started here, never out of the blue.
    const auto& ü = m_v.letzterBericht().übertragung;
    using F = Übertragungsergebnis::Fehler;
    // E.g. "ssh.verein.de:22", shown in both questions.
    const QString server = m_v.ziel().rechner + QLatin1Char(':') + QString::number(m_v.ziel().port);
    bool ja = false;
    if (ü.fehler == F::RechnerUnbekannt) {
        ja = Dialoge::frage(this,
                            QStringLiteral("Der Server %1 meldet sich zum ersten Mal. Sein Schlüssel:\n\n%2 %3\n\n"
                                           "Stimmt er mit dem Schlüssel überein, den Ihr Anbieter nennt? Nur dann mit „Ja“ bestätigen.")
                                .arg(server, ü.schlüsselArt, ü.fingerabdruck),
                            QStringLiteral("Server bestätigen"));
    } else if (ü.fehler == F::RechnerGeändert) {
        ja = Dialoge::frage(this,
                            QStringLiteral("Der Schlüssel des Servers %1 hat sich geändert! Neuer Schlüssel:\n\n%2 %3\n\n"
                                           "Das kann ein Umzug des Servers sein, aber auch ein Angriff. Nur mit „Ja“ bestätigen, "
                                           "wenn Ihr Anbieter genau diesen Schlüssel nennt.")
                                .arg(server, ü.schlüsselArt, ü.fingerabdruck),
                            QStringLiteral("Server geändert"), QMessageBox::Warning);
    }
    // Any other outcome, or a "No", ends here without a new run.
    if (!ja)
        return;
    // ersetzen is true only for a changed key, so a first-time key never replaces a known one.
    m_v.bestätigeSchlüssel(ü.fingerabdruck, ü.fehler == F::RechnerGeändert);
    // The confirmed run counts as started here too, so a further key problem leads to another
    // question.
    m_vomFenster = true;
    m_v.jetzt();
    zeigeZustand();
}
