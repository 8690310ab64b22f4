// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/buchpdf.h"

#include "evaluation/ergebnisbuch.h"
#include "evaluation/ergebnisbuchdruck.h"

#include <QBuffer>
#include <QPdfWriter>

// The writer lives in an inner scope, so it is destroyed before puffer.data() is read. When
// printing does not finish with Buchdruck::Fertig, the caller gets an empty array.
QByteArray ergebnisbuchPdf(const Ergebnisbuch& buch)
{
    QBuffer puffer;
    puffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&puffer);
        pdf.setResolution(300);
        pdf.setTitle(QStringLiteral("Ergebnisbuch ") + buch.kopf.turnier);
        pdf.setCreator(QStringLiteral("3D-Vendrel"));
        if (druckeErgebnisbuch(pdf, buch) != Buchdruck::Fertig)
            return {};
    }
    return puffer.data();
}
