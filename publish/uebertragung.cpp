// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/uebertragung.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QUrl>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {
using Fehler = Übertragungsergebnis::Fehler;

// A read position over the upload body, shared by the read and seek callbacks so libcurl can
// rewind when it has to send the body again; pos stays within 0..size.
struct Lesequelle
{
    const QByteArray* daten = nullptr;
    qint64 pos = 0;
};

// Copies at most größe*anzahl bytes from pos on. Returning 0 tells libcurl the upload is complete:
// a 10-byte body gives 10 on the first call and 0 on the next.
size_t lies(char* ziel, size_t größe, size_t anzahl, void* nutzer)
{
    auto* q = static_cast<Lesequelle*>(nutzer);
    const qint64 n = std::min<qint64>(qint64(größe * anzahl), q->daten->size() - q->pos);
    std::memcpy(ziel, q->daten->constData() + q->pos, size_t(n));
    q->pos += n;
    return size_t(n);
}

// Only absolute seeks inside the body are allowed, and versatz equal to the size counts as the
// end. Anything else answers CANTSEEK.
int spule(void* nutzer, curl_off_t versatz, int herkunft)
{
    auto* q = static_cast<Lesequelle*>(nutzer);
    if (herkunft != SEEK_SET || versatz < 0 || versatz > q->daten->size())
        return CURL_SEEKFUNC_CANTSEEK;
    q->pos = versatz;
    return CURL_SEEKFUNC_OK;
}

// Collects the response body. Returning a count other than the one offered makes libcurl stop with
// a write error, so once more than 1048576 bytes have arrived, the next chunk ends the request.
size_t schreib(char* daten, size_t größe, size_t anzahl, void* nutzer)
{
    auto* ziel = static_cast<QByteArray*>(nutzer);
    if (ziel->size() > 1 << 20) // our list is a few hundred bytes; anything larger is not ours
        return 0;
    ziel->append(daten, qsizetype(größe * anzahl));
    return größe * anzahl;
}

// A nonzero return makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which fehlschlag reports as
// Fehler::Abgebrochen. A null flag never stops the run.
int fortschritt(void* nutzer, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* abbruch = static_cast<const std::atomic_bool*>(nutzer);
    return abbruch && abbruch->load() ? 1 : 0;
}

// The name of the key type as shown to the user. Both RSA variants read "ssh-rsa", and ECDSA is
// named without its curve.
QString schlüsselArt(int typ)
{
    switch (typ) {
    case CURLKHTYPE_RSA1:
    case CURLKHTYPE_RSA:
        return QStringLiteral("ssh-rsa");
    case CURLKHTYPE_DSS:
        return QStringLiteral("ssh-dss");
    case CURLKHTYPE_ECDSA:
        return QStringLiteral("ecdsa-sha2");
    case CURLKHTYPE_ED25519:
        return QStringLiteral("ssh-ed25519");
    default:
        return QStringLiteral("unbekannt");
    }
}

// OpenSSH's form of a fingerprint: SHA-256 of the key blob, Base64 without padding.
QString fingerabdruck(const curl_khkey* k)
{
    // libcurl gives the key either as zero-terminated Base64 (len 0) or as raw bytes with their
    // length; both ways lead to the same raw blob.
    const QByteArray blob =
        k->len == 0 ? QByteArray::fromBase64(QByteArray(k->key)) : QByteArray(k->key, qsizetype(k->len));
    QByteArray b64 = QCryptographicHash::hash(blob, QCryptographicHash::Sha256).toBase64(QByteArray::OmitTrailingEquals);
    return QStringLiteral("SHA256:") + QString::fromLatin1(b64);
}

// The key as a known-hosts line takes it: the type named inside the blob, then the blob.
QByteArray eintrag(const curl_khkey* k)
{
    const QByteArray b64 = k->len == 0 ? QByteArray(k->key) : QByteArray(k->key, qsizetype(k->len)).toBase64();
    const QByteArray blob = QByteArray::fromBase64(b64);
    // An SSH key blob begins with the 4-byte big-endian length of its type name. For example,
    // bytes 00 00 00 0b are followed by the 11 characters "ssh-ed25519", so länge is 11.
    if (blob.size() < 4)
        return {};
    const quint32 länge = (quint32(quint8(blob[0])) << 24) | (quint32(quint8(blob[1])) << 16) | (quint32(quint8(blob[2])) << 8) |
                          quint32(quint8(blob[3]));
    // A type name that is empty, longer than 64 bytes or runs past the blob gives an empty entry.
    // The key is then still accepted for this connection, but übertrage stores nothing.
    if (länge == 0 || länge > 64 || qsizetype(länge) + 4 > blob.size())
        return {};
    return blob.mid(4, qsizetype(länge)) + ' ' + b64;
}

// Shared by libcurl's host-key callback and the session. It is filled while connecting and read
// afterwards by fehlschlag and neuerSchlüssel.
struct Schlüsselprüfung
{
    // The fingerprint the user accepted; empty when none was accepted.
    QString bestätigt;
    QByteArray neu; // "<type> <base64>" of an accepted key, written once the login worked
    QString gefunden, art;
    curl_khmatch ergebnis = CURLKHMATCH_OK;
    // Set only when the callback refused the key, so that fehlschlag can report a key problem
    // instead of a plain error.
    bool abgelehnt = false;
};

// libcurl calls this after comparing the server's key with the known-hosts file. gefunden is the
// server's key; its fingerprint and type are kept even when it matched.
int prüfeSchlüssel(CURL*, const curl_khkey*, const curl_khkey* gefunden, curl_khmatch passt, void* nutzer)
{
    auto* p = static_cast<Schlüsselprüfung*>(nutzer);
    p->gefunden = fingerabdruck(gefunden);
    p->art = schlüsselArt(gefunden->keytype);
    p->ergebnis = passt;
    if (passt == CURLKHMATCH_OK)
        return CURLKHSTAT_FINE;
    // Only the very key the user saw and accepted is added; a changed one was removed from
    // the file before, so it arrives here as missing.
    if (passt == CURLKHMATCH_MISSING && !p->bestätigt.isEmpty() && p->gefunden == p->bestätigt) {
        p->neu = eintrag(gefunden);
        return CURLKHSTAT_FINE;
    }
    // This covers a changed key, or an unknown one that was not accepted with exactly this
    // fingerprint; libcurl then ends the connection.
    p->abgelehnt = true;
    return CURLKHSTAT_REJECT;
}

// Quotes a path for libcurl's SFTP commands by doubling backslashes and escaping quotes, so a"b
// becomes "a\"b" (with the outer quotes).
QString zitiert(const QString& pfad)
{
    QString s = pfad;
    s.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// One libcurl handle used for every request of a run. Each request starts with neu, then sets its
// own options, then runs führeAus or curl_easy_perform directly.
class Sitzung
{
public:
    // curl_easy_init may return null; the destructor only cleans up a handle it has.
    Sitzung(const Veröffentlichungsziel& z, const Zugangsdaten& d, const std::atomic_bool* abbruch)
        : m_ziel(z), m_zugang(d), m_abbruch(abbruch), m_curl(curl_easy_init())
    {
        m_prüfung.bestätigt = d.bestätigterSchlüssel;
    }
    ~Sitzung()
    {
        if (m_curl)
            curl_easy_cleanup(m_curl);
    }
    Sitzung(const Sitzung&) = delete;
    Sitzung& operator=(const Sitzung&) = delete;

    bool sftp() const { return m_ziel.art == Veröffentlichungsziel::Art::Sftp; }
    // The file name is percent-encoded, so a space becomes %20 and characters such as '#' cannot
    // change the meaning of the URL.
    QString url(const QString& datei) const
    {
        return m_ziel.basis() + QString::fromLatin1(QUrl::toPercentEncoding(datei));
    }

    // Sets what every request shares; the handle keeps its connection between requests.
    void neu(const QString& adresse)
    {
        // The reset drops the options of the previous request (UPLOAD, CUSTOMREQUEST, headers) but
        // keeps the open connection. The error text and response are cleared so they describe only
        // this request.
        curl_easy_reset(m_curl);
        m_fehlertext[0] = 0;
        m_antwort.clear();
        m_url = adresse.toUtf8();
        curl_easy_setopt(m_curl, CURLOPT_URL, m_url.constData());
        curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, m_fehlertext);
        // libcurl then uses no signals for its timeouts, which it needs when running on a worker
        // thread.
        curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT, 20L);
        // If less than 1 byte per second moves for 30 seconds, the request ends as a timeout,
        // which is reported as Fehler::Zeit.
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, 30L);
        // The progress callback only runs when NOPROGRESS is 0; it is how abbruch reaches a
        // running request.
        curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, fortschritt);
        curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, m_abbruch);
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, schreib);
        curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &m_antwort);
        // The user name is trimmed but the password is used exactly as typed.
        m_benutzer = m_ziel.benutzer.trimmed().toUtf8();
        m_passwort = m_zugang.passwort.toUtf8();
        curl_easy_setopt(m_curl, CURLOPT_USERNAME, m_benutzer.constData());
        if (sftp()) {
            // Limiting the protocol means the target's address cannot lead the handle to a
            // different protocol.
            curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, "sftp");
            m_bekannt = QFile::encodeName(m_zugang.bekannteRechner);
            curl_easy_setopt(m_curl, CURLOPT_SSH_KNOWNHOSTS, m_bekannt.constData());
            curl_easy_setopt(m_curl, CURLOPT_SSH_KEYFUNCTION, prüfeSchlüssel);
            curl_easy_setopt(m_curl, CURLOPT_SSH_KEYDATA, &m_prüfung);
            // With a key file, only public-key login is tried, and the password unlocks the key.
            if (!m_ziel.schlüsselDatei.isEmpty()) {
                m_schlüssel = QFile::encodeName(m_ziel.schlüsselDatei);
                curl_easy_setopt(m_curl, CURLOPT_SSH_AUTH_TYPES, long(CURLSSH_AUTH_PUBLICKEY));
                curl_easy_setopt(m_curl, CURLOPT_SSH_PRIVATE_KEYFILE, m_schlüssel.constData());
                curl_easy_setopt(m_curl, CURLOPT_SSH_PUBLIC_KEYFILE, ""); // derived from the private key
                curl_easy_setopt(m_curl, CURLOPT_KEYPASSWD, m_passwort.constData());
            } else {
                curl_easy_setopt(m_curl, CURLOPT_SSH_AUTH_TYPES, long(CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
                curl_easy_setopt(m_curl, CURLOPT_PASSWORD, m_passwort.constData());
            }
        } else {
            // Only HTTPS: a password never goes out in the clear, and the certificate is checked.
            curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, "https");
            curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYHOST, 2L);
            // When set, the target's own file is used as the CA bundle for checking the
            // certificate.
            if (!m_ziel.zertifikate.isEmpty()) {
                m_ca = QFile::encodeName(m_ziel.zertifikate);
                curl_easy_setopt(m_curl, CURLOPT_CAINFO, m_ca.constData());
            }
            curl_easy_setopt(m_curl, CURLOPT_PASSWORD, m_passwort.constData());
            // Basic, sent at once: only ever over TLS, and no body has to be sent twice.
            curl_easy_setopt(m_curl, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
            // WebDAV's MOVE and MKCOL as every server knows them.
            curl_easy_setopt(m_curl, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
        }
    }

    // Runs the prepared request; false with the reason set in m_ergebnis.
    bool führeAus(std::initializer_list<long> gut = {})
    {
        // The response code is read even when the request fails and is kept in m_status for
        // legeOrdnerAn. Over SFTP it is not an HTTP status and is not checked.
        const CURLcode rc = curl_easy_perform(m_curl);
        long status = 0;
        curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &status);
        m_status = status;
        if (rc != CURLE_OK)
            return fehlschlag(rc);
        // An empty gut accepts any status. With {200, 201, 204}, a 403 goes to httpFehler and
        // becomes Fehler::Rechte.
        if (!sftp() && gut.size() > 0 && std::find(gut.begin(), gut.end(), status) == gut.end())
            return httpFehler(status);
        return true;
    }

    // Our list of the last run's files; empty when there is none yet.
    bool leseListe(QStringList& namen)
    {
        // Downloads the list into m_antwort. A missing file (SFTP "not found" or HTTP 404) counts
        // as a first run with an empty list.
        neu(url(kDateiliste));
        const CURLcode rc = curl_easy_perform(m_curl);
        long status = 0;
        curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &status);
        if (rc == CURLE_REMOTE_FILE_NOT_FOUND || (rc == CURLE_OK && !sftp() && status == 404)) {
            namen.clear();
            return true;
        }
        if (rc != CURLE_OK)
            return fehlschlag(rc);
        if (!sftp() && status != 200)
            return httpFehler(status);
        namen.clear();
        // Trimming each line also removes a '\r' from lists with CRLF line ends.
        for (const QString& z : QString::fromUtf8(m_antwort).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QString n = z.trimmed();
            // Only plain names in the folder: a changed list cannot make us delete elsewhere.
            if (!n.isEmpty() && !n.contains(QLatin1Char('/')) && !n.contains(QLatin1Char('\\')) && !n.startsWith(QLatin1Char('.')))
                namen << n;
        }
        return true;
    }

    // Over HTTPS, sends MKCOL for every level of the folder path after the host. For a base ending
    // in "/a/b/", it sends ".../a/" first and then ".../a/b/".
    bool legeOrdnerAn()
    {
        if (sftp())
            return true; // the uploads create missing folders
        QString pfad = m_ziel.basis();
        const int start = pfad.indexOf(QLatin1Char('/'), QStringLiteral("https://").size());
        for (int i = pfad.indexOf(QLatin1Char('/'), start + 1); i > 0; i = pfad.indexOf(QLatin1Char('/'), i + 1)) {
            neu(pfad.left(i + 1));
            curl_easy_setopt(m_curl, CURLOPT_CUSTOMREQUEST, "MKCOL");
            // 201 made, 405 exists already; anything else shows at the upload.
            if (!führeAus() && m_ergebnis.fehler != Fehler::Sonstiges)
                return false;
            if (m_status == 401)
                return httpFehler(401);
        }
        return true;
    }

    // Uploads under the temporary name. quelle can live on the stack because the request finishes
    // before lade returns, and the size tells the server the body's length in advance.
    bool lade(const QString& name, const QByteArray& inhalt)
    {
        neu(url(kTemporär + name));
        Lesequelle quelle{&inhalt, 0};
        curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(m_curl, CURLOPT_READFUNCTION, lies);
        curl_easy_setopt(m_curl, CURLOPT_READDATA, &quelle);
        curl_easy_setopt(m_curl, CURLOPT_SEEKFUNCTION, spule);
        curl_easy_setopt(m_curl, CURLOPT_SEEKDATA, &quelle);
        curl_easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(inhalt.size()));
        if (sftp())
            curl_easy_setopt(m_curl, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR));
        return führeAus({200, 201, 204});
    }

    // Puts the uploaded files in place (in the given order) and removes the stale ones.
    bool tausche(const QStringList& namen, const QStringList& veraltet)
    {
        if (sftp()) {
            curl_slist* befehle = nullptr;
            for (const QString& n : namen) {
                // '*': go on when there is no old file to remove.
                befehle = curl_slist_append(befehle, ("*rm " + zitiert(m_ziel.pfad(n))).toUtf8().constData());
                befehle = curl_slist_append(
                    befehle, ("rename " + zitiert(m_ziel.pfad(kTemporär + n)) + " " + zitiert(m_ziel.pfad(n))).toUtf8().constData());
            }
            for (const QString& n : veraltet)
                befehle = curl_slist_append(befehle, ("*rm " + zitiert(m_ziel.pfad(n))).toUtf8().constData());
            neu(m_ziel.basis());
            // No file is transferred; only the quoted commands run, against the base folder.
            curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
            curl_easy_setopt(m_curl, CURLOPT_QUOTE, befehle);
            const bool ok = führeAus();
            // libcurl uses the list during the request, so it is freed only after führeAus
            // returns.
            curl_slist_free_all(befehle);
            return ok;
        }
        for (const QString& n : namen) {
            neu(url(kTemporär + n));
            curl_easy_setopt(m_curl, CURLOPT_CUSTOMREQUEST, "MOVE");
            // The Destination header needs the full URL of the final name; "Overwrite: T" lets the
            // move replace an existing file in one step.
            const QByteArray ziel = "Destination: " + url(n).toUtf8();
            curl_slist* köpfe = curl_slist_append(nullptr, ziel.constData());
            köpfe = curl_slist_append(köpfe, "Overwrite: T");
            curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, köpfe);
            // 201 means a new file was created and 204 means an existing one was replaced.
            const bool ok = führeAus({201, 204});
            curl_slist_free_all(köpfe);
            if (!ok)
                return false;
        }
        for (const QString& n : veraltet) {
            neu(url(n));
            curl_easy_setopt(m_curl, CURLOPT_CUSTOMREQUEST, "DELETE");
            // A 404 counts as done, because the file is already gone.
            if (!führeAus({200, 204, 404}))
                return false;
        }
        return true;
    }

    QByteArray neuerSchlüssel() const { return m_prüfung.neu; }

    // Public so that übertrage can return the reason for a failure and add up counts on success.
    Übertragungsergebnis m_ergebnis;

private:
    // Always returns false, so a caller can write return setze(...).
    bool setze(Fehler f, const QString& meldung)
    {
        m_ergebnis.fehler = f;
        m_ergebnis.meldung = meldung;
        return false;
    }

    // Turns a curl error into a Fehler and a German message. A rejected host key is checked first,
    // because libcurl reports it only as a failed connection.
    bool fehlschlag(CURLcode rc)
    {
        const QString ort = m_ziel.rechner.trimmed() + QLatin1Char(':') + QString::number(m_ziel.port);
        // A rejected host key ends the connection as a failed verification: say which.
        if (m_prüfung.abgelehnt) {
            // The caller gets the fingerprint in the same "SHA256:..." form that prüfeSchlüssel
            // compares against bestätigt.
            m_ergebnis.fingerabdruck = m_prüfung.gefunden;
            m_ergebnis.schlüsselArt = m_prüfung.art;
            // Only a mismatch against a known entry is a changed key; a missing entry that was not
            // accepted means the server is unknown.
            if (m_prüfung.ergebnis == CURLKHMATCH_MISMATCH)
                return setze(Fehler::RechnerGeändert,
                             QStringLiteral("Der Schlüssel des Servers %1 hat sich geändert (jetzt %2). Es wurde nichts übertragen. "
                                            "Das kann ein Umzug des Servers sein, aber auch ein Angriff: bitte beim Anbieter nachfragen.")
                                 .arg(ort, m_prüfung.gefunden));
            return setze(Fehler::RechnerUnbekannt,
                         QStringLiteral("Der Server %1 ist noch nicht bestätigt (Schlüssel %2).").arg(ort, m_prüfung.gefunden));
        }
        switch (rc) {
        case CURLE_ABORTED_BY_CALLBACK:
            return setze(Fehler::Abgebrochen, QStringLiteral("Die Übertragung wurde abgebrochen."));
        case CURLE_COULDNT_RESOLVE_HOST:
            return setze(Fehler::Netz, QStringLiteral("Der Server „%1“ wurde nicht gefunden. Besteht eine Internetverbindung?")
                                           .arg(m_ziel.rechner.trimmed()));
        case CURLE_COULDNT_CONNECT:
            return setze(Fehler::Netz, QStringLiteral("Keine Verbindung zum Server %1. Ist er erreichbar und die Adresse richtig?").arg(ort));
        case CURLE_OPERATION_TIMEDOUT:
            return setze(Fehler::Zeit, QStringLiteral("Zeitüberschreitung: Der Server %1 antwortet nicht.").arg(ort));
        case CURLE_LOGIN_DENIED:
            return setze(Fehler::Anmeldung, QStringLiteral("Anmeldung abgelehnt: Benutzer, Passwort oder Schlüsseldatei stimmen nicht."));
        case CURLE_REMOTE_DISK_FULL:
            return setze(Fehler::Voll, QStringLiteral("Auf dem Server ist kein Platz mehr frei."));
        case CURLE_REMOTE_ACCESS_DENIED:
        case CURLE_QUOTE_ERROR:
        case CURLE_UPLOAD_FAILED:
            return setze(Fehler::Rechte, QStringLiteral("Der Server lässt das Schreiben in den Ordner „%1“ nicht zu.").arg(m_ziel.ordner));
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
            return setze(Fehler::Zertifikat,
                         QStringLiteral("Das Zertifikat des Servers %1 ist nicht vertrauenswürdig oder gehört nicht zu dieser Adresse. "
                                        "Es wurde nichts übertragen.")
                             .arg(ort));
        case CURLE_SSL_CONNECT_ERROR:
            return setze(Fehler::Zertifikat, QStringLiteral("Keine sichere Verbindung zum Server %1 möglich.").arg(ort));
        default:
            break;
        }
        // CURLE_AUTH_ERROR means the same as CURLE_LOGIN_DENIED: the server refused the
        // credentials.
        if (rc == CURLE_AUTH_ERROR)
            return setze(Fehler::Anmeldung, QStringLiteral("Anmeldung abgelehnt: Benutzer, Passwort oder Schlüsseldatei stimmen nicht."));
        if (rc == CURLE_RECV_ERROR || rc == CURLE_SEND_ERROR || rc == CURLE_GOT_NOTHING || rc == CURLE_SSH)
            return setze(Fehler::Netz, QStringLiteral("Die Verbindung zum Server %1 brach ab.").arg(ort));
        // For any other code, libcurl's own error text is used when there is one, and otherwise
        // the generic text for the code.
        return setze(Fehler::Sonstiges, QStringLiteral("Übertragung fehlgeschlagen: %1")
                                            .arg(m_fehlertext[0] ? QString::fromLocal8Bit(m_fehlertext)
                                                                 : QString::fromLatin1(curl_easy_strerror(rc))));
    }

    // 413 (too large) and 507 (insufficient storage) become Fehler::Voll, and 403, 405 and 409
    // count as missing write rights.
    bool httpFehler(long status)
    {
        switch (status) {
        case 401:
            return setze(Fehler::Anmeldung, QStringLiteral("Anmeldung abgelehnt: Benutzer oder Passwort stimmen nicht."));
        case 403:
        case 405:
        case 409:
            return setze(Fehler::Rechte, QStringLiteral("Der Server lässt das Schreiben in den Ordner „%1“ nicht zu.").arg(m_ziel.ordner));
        case 507:
        case 413:
            return setze(Fehler::Voll, QStringLiteral("Auf dem Server ist kein Platz mehr frei."));
        default:
            return setze(Fehler::Sonstiges, QStringLiteral("Der Server antwortete mit dem Fehler %1.").arg(status));
        }
    }

    // These are references, so a Sitzung must not outlive its arguments; in übertrage, both
    // outlive s.
    const Veröffentlichungsziel& m_ziel;
    const Zugangsdaten& m_zugang;
    const std::atomic_bool* m_abbruch;
    CURL* m_curl;
    // The handle writes into this buffer while requests run, so it is a member that lives as long
    // as m_curl.
    char m_fehlertext[CURL_ERROR_SIZE] = {};
    QByteArray m_url, m_benutzer, m_passwort, m_bekannt, m_schlüssel, m_ca, m_antwort;
    long m_status = 0;
    Schlüsselprüfung m_prüfung;
};

// curl_global_init runs once per process, before the first handle, even when several threads call
// this at the same time.
void initialisiere()
{
    static std::once_flag einmal;
    std::call_once(einmal, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
} // namespace

namespace {
// The host as OpenSSH writes it in known_hosts: plain for port 22, otherwise in brackets, so
// ("srv", 2222) gives "[srv]:2222".
QByteArray rechnerEintrag(const QString& rechner, int port)
{
    return (port == 22 ? rechner : QStringLiteral("[%1]:%2").arg(rechner).arg(port)).toUtf8();
}

// Appends one line "host type base64". Opening for append creates the file if it is missing, and
// the function returns false when opening or writing fails.
bool merkeRechner(const QString& datei, const QString& rechner, int port, const QByteArray& schlüssel)
{
    QFile f(datei);
    return f.open(QIODevice::Append) && f.write(rechnerEintrag(rechner, port) + ' ' + schlüssel + '\n') > 0;
}
} // namespace

// Keeps every line whose first field, split at commas, does not name this host, and drops empty
// lines. QSaveFile replaces the file only on commit. A missing file returns true, since there is
// nothing to forget.
bool vergesseRechner(const QString& datei, const QString& rechner, int port)
{
    QFile f(datei);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray neu;
    for (const QByteArray& zeile : f.readAll().split('\n')) {
        const QList<QByteArray> namen = zeile.split(' ').value(0).split(',');
        if (zeile.isEmpty() || namen.contains(rechnerEintrag(rechner, port)))
            continue;
        neu += zeile + '\n';
    }
    QSaveFile s(datei);
    return s.open(QIODevice::WriteOnly) && s.write(neu) == neu.size() && s.commit();
}

Übertragungsergebnis übertrage(const Veröffentlichungsziel& ziel, const Zugangsdaten& zugang, const Webseite& seite,
                               const std::atomic_bool* abbruch)
{
    initialisiere();
    if (ziel.art == Veröffentlichungsziel::Art::Sftp && !zugang.bekannteRechner.isEmpty()) {
        QDir().mkpath(QFileInfo(zugang.bekannteRechner).absolutePath());
        // Removing the old entry makes the changed key arrive in prüfeSchlüssel as missing, where
        // the accepted fingerprint can let it in.
        if (zugang.schlüsselErsetzen)
            vergesseRechner(zugang.bekannteRechner, ziel.rechner.trimmed(), ziel.port);
    }
    Sitzung s(ziel, zugang, abbruch);
    QStringList alt;
    // Reading the list is the first request, so the host-key check and login happen here. A newly
    // accepted key is stored only after this succeeded.
    if (!s.leseListe(alt))
        return s.m_ergebnis;
    // The accepted key is kept once the server proved it holds it and took our login.
    if (!s.neuerSchlüssel().isEmpty() && !merkeRechner(zugang.bekannteRechner, ziel.rechner.trimmed(), ziel.port, s.neuerSchlüssel()))
    {
        // If the key cannot be stored, the run ends before anything is uploaded.
        Übertragungsergebnis e;
        e.fehler = Übertragungsergebnis::Fehler::Sonstiges;
        e.meldung = QStringLiteral("Die Datei der bekannten Server „%1“ kann nicht geschrieben werden.").arg(zugang.bekannteRechner);
        return e;
    }
    if (!s.legeOrdnerAn())
        return s.m_ergebnis;

    // The renames happen in the order seite.namen() gives.
    QStringList namen = seite.namen();
    // One name per line, ending with a newline: ["a.html", "index.html"] gives
    // "a.html\nindex.html\n".
    QByteArray liste = namen.join(QLatin1Char('\n')).toUtf8() + '\n';
    for (const Webdatei& d : seite.dateien) {
        if (!s.lade(d.name, d.inhalt))
            return s.m_ergebnis;
        // bytes counts the site's files only, not the list.
        s.m_ergebnis.bytes += d.inhalt.size();
    }
    // The list is also uploaded under a temporary name, so it is renamed into place together with
    // the others.
    if (!s.lade(kDateiliste, liste))
        return s.m_ergebnis;

    QStringList veraltet;
    // Files named in the old list but not in the new one. With an old list of [a, b, index.html]
    // and new names [a, index.html], veraltet is [b]; the list itself is renamed, never deleted.
    const QSet<QString> jetzt(namen.begin(), namen.end());
    for (const QString& n : alt)
        if (!jetzt.contains(n) && n != kDateiliste)
            veraltet << n;
    // The list comes last, so it names the new files only once they are all in place.
    namen << kDateiliste;
    if (!s.tausche(namen, veraltet))
        return s.m_ergebnis;
    // dateien is set only when every step succeeded; after a failure it stays 0.
    s.m_ergebnis.dateien = int(seite.dateien.size());
    return s.m_ergebnis;
}
