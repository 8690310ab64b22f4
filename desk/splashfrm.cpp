// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/splashfrm.h"

#include "desk/bilder.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

// Q_INIT_RESOURCE may not be used inside a namespace, so the call sits in this free function. It
// registers the compiled resource set before the picture is read from it.
static void initStartbild()
{
    Q_INIT_RESOURCE(startbild);
}

namespace {
// The splash most recently constructed. aktiv() hands it out so start steps can report to it.
TSplashFRM* g_aktiv = nullptr;
}

// A frameless splash window that stays above the other windows while the program starts.
TSplashFRM::TSplashFRM(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TSplashFRM"));
    // Without this attribute a plain QWidget ignores the background rule for #TSplashFRM.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#TSplashFRM { background: #1c4f9c; } QLabel { color: white; }"
                                 "QProgressBar { background: #163e7a; border: 1px solid #0d2a55; height: 10px; }"
                                 "QProgressBar::chunk { background: #7fc241; }"));
    setFixedSize(480, 300);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* bild = new QLabel(this);
    bild->setObjectName(QStringLiteral("Image1"));
    bild->setAlignment(Qt::AlignCenter);
    initStartbild();
    // Fitted inside 480×190 with its aspect kept. The remaining height of the fixed 300 px is left
    // for the title, the status line and the bar.
    bild->setPixmap(QPixmap::fromImage(Bilder::rohbild(QStringLiteral(":/bilder/splash.rgb32")))
                        .scaled(480, 190, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    layout->addWidget(bild, 1);
    auto* titel = new QLabel(QStringLiteral("3D Vendrel"), this);
    titel->setObjectName(QStringLiteral("Label1"));
    QFont f = titel->font();
    f.setPixelSize(30);
    f.setBold(true);
    titel->setFont(f);
    titel->setAlignment(Qt::AlignCenter);
    layout->addWidget(titel);
    m_status = new QLabel(QStringLiteral("lade Daten..."), this);
    m_status->setObjectName(QStringLiteral("Status"));
    m_status->setContentsMargins(10, 0, 10, 0);
    layout->addWidget(m_status);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("Progress"));
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(12);
    layout->addWidget(m_progress);
    // Each new splash replaces the previous one as the active splash.
    g_aktiv = this;
}

TSplashFRM::~TSplashFRM()
{
    // Clears the pointer only if it still points here. Destroying an older splash therefore never
    // unsets a newer one.
    if (g_aktiv == this)
        g_aktiv = nullptr;
}

TSplashFRM* TSplashFRM::aktiv()
{
    return g_aktiv;
}

// Every time the splash is shown, the bar is reset to 0 of 100 and the window is centred on its
// current screen.
void TSplashFRM::showEvent(QShowEvent* e)
{
    m_progress->setMaximum(100);
    m_progress->setValue(0);
    if (const QScreen* bildschirm = screen())
        move(bildschirm->geometry().center() - rect().center());
    QWidget::showEvent(e);
}

void TSplashFRM::setzeStatus(const QString& text)
{
    // Skips repeated texts, so a step that reports the same line again causes no repaint.
    if (text == m_status->text())
        return;
    m_status->setText(text);
    // No event loop runs between the start's steps: the line is painted right away. Picture
    // and title do not change, so nothing else is painted again.
    if (isVisible())
        m_status->repaint();
}

void TSplashFRM::setzeFortschritt(int prozent)
{
    // The bar paints itself at once whenever the change shows.
    m_progress->setValue(prozent);
}

// Status first, then bar. Each part paints itself at once when it changes.
void TSplashFRM::schritt(const QString& text, int prozent)
{
    setzeStatus(text);
    setzeFortschritt(prozent);
}
