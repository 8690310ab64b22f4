// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/pfade.h"
#include "tests/support/testumgebung.h"

#include <QDir>

// Where the skin files are found: beside the program in the build folder, under
// share/vendrel when the program is installed.
class TstPfade : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void skinOrdner_data()
    {
        QTest::addColumn<bool>("daneben");
        QTest::addColumn<bool>("installiert");
        QTest::addColumn<QString>("erwartet");
        // Expected paths are relative to the temporary prefix and end in a slash, because the test
        // appends them to the prefix and compares the whole string with what skinOrdnerVon
        // returns.
        QTest::newRow("Build-Ordner") << true << false << QStringLiteral("bin/Skins/");
        QTest::newRow("beide: der Ordner daneben gilt") << true << true << QStringLiteral("bin/Skins/");
        QTest::newRow("installiert") << false << true << QStringLiteral("share/vendrel/Skins/");
        // With neither folder present the result still falls back to the folder beside the
        // program, exactly as in the build case.
        QTest::newRow("keiner: leeres Skin-Menü daneben") << false << false << QStringLiteral("bin/Skins/");
    }

    void skinOrdner()
    {
        QFETCH(bool, daneben);
        QFETCH(bool, installiert);
        QFETCH(QString, erwartet);
        const QString präfix = Testumgebung::neuerOrdner(QStringLiteral("präfix"));
        // The bin folder always exists, as the program's own folder would; only the Skins folders
        // below it and under share vary with the row.
        QVERIFY(QDir().mkpath(präfix + QStringLiteral("/bin")));
        if (daneben)
            QVERIFY(QDir().mkpath(präfix + QStringLiteral("/bin/Skins")));
        if (installiert)
            QVERIFY(QDir().mkpath(präfix + QStringLiteral("/share/vendrel/Skins")));
        // The program folder is passed as prefix/bin, so the installed case is reached one level
        // up, at prefix/share/vendrel/Skins/.
        QCOMPARE(Pfade::skinOrdnerVon(präfix + QStringLiteral("/bin")), präfix + QLatin1Char('/') + erwartet);
    }
};

VENDREL_TEST_MAIN(TstPfade)
#include "tst_pfade.moc"
