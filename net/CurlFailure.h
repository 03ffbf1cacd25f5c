#pragma once
// Why a libcurl transfer failed, as codes a caller can tell apart without
// reading the client's English: libcurl's code and, for a refused
// certificate, the chain check's result.  No libcurl header here, so the
// clients' headers stay free of it.
struct CurlFailure {
    int code = 0;   // a CURLcode; 0 for a failure found before any transfer
    long sslVerifyResult = 0;   // OpenSSL's X509_V_* result of the certificate check

    // What a person can act on.
    enum class Kind {
        Other,
        UnknownHost,   // the name does not resolve
        Refused,   // connection refused, nothing listening
        TimedOut,
        LoginDenied,   // account or password refused
        CertificateName,   // a trusted certificate issued for another name
        CertificateSigner,   // a certificate no trusted CA signed
        NoTls,   // the server does not offer TLS
        TlsFailed,   // the TLS handshake failed otherwise
        CaFileUnreadable,
        UnexpectedReply,   // not the protocol that was expected
        FolderRefused,   // the server refused the folder (missing or forbidden)
    };
    Kind kind() const;
};
