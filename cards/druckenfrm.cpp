// SPDX-License-Identifier: GPL-3.0-or-later
#include "cards/druckenfrm.h"

#include "core/turnierzustand.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// A tool window kept on top that has only the title hint among its frame controls; the button is
// connected to AbbrechenClick, which changes nothing but the shared state.
TDruckenFRM::TDruckenFRM(Turnierzustand& zustand, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_zustand(zustand)
{
    setObjectName(QStringLiteral("DruckenFRM"));
    setWindowTitle(QStringLiteral("Drucke..."));
    resize(370, 142);
    auto* layout = new QVBoxLayout(this);
    DruckText = new QLabel(QStringLiteral("Drucke Seite von"), this);
    DruckText->setObjectName(QStringLiteral("DruckText"));
    DruckText->setAlignment(Qt::AlignCenter);
    Fortschritt = new QProgressBar(this);
    Fortschritt->setObjectName(QStringLiteral("Fortschritt"));
    Fortschritt->setAccessibleName(QStringLiteral("Druckfortschritt"));
    Abbrechen = new QPushButton(QStringLiteral("Druck abbrechen"), this);
    Abbrechen->setObjectName(QStringLiteral("Abbrechen"));
    layout->addWidget(DruckText);
    layout->addWidget(Fortschritt);
    layout->addWidget(Abbrechen, 0, Qt::AlignHCenter);
    setFocusProxy(Abbrechen);
    connect(Abbrechen, &QPushButton::clicked, this, [this] { AbbrechenClick(); });
}

// Only raises the flag in the shared state: whoever runs the print reads DruckAbbruch, and the
// dialog stays open.
void TDruckenFRM::AbbrechenClick()
{
    m_zustand.DruckAbbruch = true;
}

// Centres the dialog on the parent's top-level window, then lets pending events such as the first
// paint run before returning to the caller.
void TDruckenFRM::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (parentWidget()) {
        const QRect p = parentWidget()->window()->geometry();
        move(p.center() - rect().center());
    }
    m_deaktivierungAktiv = true;
    // Reset on each show, so a cancel left over from the last run does not stop the next run at
    // once.
    m_zustand.DruckAbbruch = false;
    Abbrechen->setText(QStringLiteral("Druck abbrechen"));
    Abbrechen->setFocus();
    QCoreApplication::processEvents();
}

// Closing the window counts as cancelling and ends the refocusing that changeEvent does.
void TDruckenFRM::closeEvent(QCloseEvent* e)
{
    m_zustand.DruckAbbruch = true;
    m_deaktivierungAktiv = false;
    e->accept();
}

void TDruckenFRM::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // Stay in front while the run goes on: take the focus back when another window gets it.
    if (e->type() == QEvent::ActivationChange && m_deaktivierungAktiv && isVisible() && !isActiveWindow())
        QTimer::singleShot(0, this, [this] {
            // Checked again when the deferred call runs, because the dialog may have been closed
            // or hidden since the activation change.
            if (m_deaktivierungAktiv && isVisible())
                activateWindow();
        });
}
