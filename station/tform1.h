// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "station/stationsserver.h"
#include "station/stationstabelle.h"

#include <QMainWindow>

#include <memory>

class QLabel;
class QProgressBar;
class QScrollArea;
class QFrame;
class TGruppenBrett;
class TGruppenListe;
class TShape;

// The station's main window: the list of archers without group on the left, the group
// boards beside it, the status bar with the network lamp, and the menus.
class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    // tempDatei: where the station database is written ("Kolventa.tmp" in the temp folder).
    TForm1(const QString& tempDatei, const StationsKonfiguration& konfiguration, QWidget* parent = nullptr);
    ~TForm1() override;

    // False when the station database could not be written; the program then ends.
    bool bereit() const { return m_bereit; }

    StationsServer& server() { return *m_server; }
    Stationstabelle& tabelle() { return m_tabelle; }
    TGruppenBrett& brett() { return *m_brett; }
    QString TempDatei() const { return m_tempDatei; }
    QString LokaleIP() const { return m_lokaleIP; }

    QString statusText() const;
    QColor lampenfarbe() const;
    bool warteHinweisSichtbar() const;
    QString skin() const { return m_skin; }

    void Beenden1Click();
    void Aktualisieren1Click();
    void Neustarten1Click();
    // Skins carried by the program: "MyWood", "Mac Metal", "Kara Kum", "MyNeutral".
    void wähleSkin(const QString& name);

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void baueFenster();
    void baueMenü();
    void baueStatusleiste();
    void StatusBar1DrawPanel(int panel);
    void positioniereWarteHinweis();
    void zeigeWarteHinweis(bool an);
    void setzeLampe(Lampenfarbe farbe);

    void ServerClientConnect(const QString& adresse);
    void ServerClientDisconnect();
    void ServerClientError();
    void KopfErhalten();

    QString m_tempDatei;
    QString m_lokaleIP;
    Stationstabelle m_tabelle;
    std::unique_ptr<StationsServer> m_server;
    TGruppenBrett* m_brett = nullptr;
    bool m_bereit = false;
    bool m_geschlossen = false;
    QString m_skin;

    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    TGruppenListe* G = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    TShape* Shape2 = nullptr;
    TShape* Shape3 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Panel0Text = nullptr;
    QWidget* Panel1Status = nullptr;
    QWidget* Panel2Status = nullptr;
    QLabel* Label1 = nullptr;
    TShape* Shape1 = nullptr;
    QProgressBar* Fortschritt = nullptr;
};
