#pragma once

// A self-signed certificate made in memory at run time, so that no key is
// ever committed.

#include <memory>
#include <string>

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace norvelanta::fixture {

struct X509Deleter {
    void operator()(X509 *p) const { X509_free(p); }
};
struct PKeyDeleter {
    void operator()(EVP_PKEY *p) const { EVP_PKEY_free(p); }
};

struct TlsCertificate {
    std::unique_ptr<X509, X509Deleter> certificate;
    std::unique_ptr<EVP_PKEY, PKeyDeleter> key;
    std::string pem;  // the certificate only
};

// An EC P-256 key and a certificate for 127.0.0.1 and localhost (CN
// 127.0.0.1, subjectAltName IP:127.0.0.1 and DNS:localhost), valid from an
// hour ago for a week. Throws std::runtime_error on failure.
TlsCertificate makeSelfSignedCertificate();

}  // namespace norvelanta::fixture
