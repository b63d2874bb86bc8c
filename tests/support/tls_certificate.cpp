/*
 * Builds a throwaway self-signed server certificate in memory with OpenSSL: a fresh P-256 key,
 * then a version 3 X509 with a random serial, a validity window, one name used as both subject and
 * issuer, CA and server-auth extensions and a SHA-256 signature, and finally its PEM text. Every
 * OpenSSL call goes through check, which turns a failed step into std::runtime_error, so a caller
 * gets either a complete TlsCertificate or an exception. The key and certificate belong to the
 * result's unique_ptrs from the moment they exist, so a throw partway through frees them.
 */
#include "support/tls_certificate.h"

#include <stdexcept>

#include <openssl/bn.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

namespace norvelanta::fixture {
namespace {

void check(bool ok, const char *what)
{
    if (!ok)
        throw std::runtime_error(std::string("fixture certificate: ") + what + " failed");
}

// The certificate is passed as both issuer and subject, so a "hash" subject key identifier is
// taken from its own public key; that is why extensions are added only after X509_set_pubkey. ext
// is freed before its result is checked, so it never leaks on failure.
void addExtension(X509 *cert, int nid, const char *value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    check(ext != nullptr, value);
    const int added = X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
    check(added == 1, "X509_add_ext");
}

}  // namespace

TlsCertificate makeSelfSignedCertificate()
{
    TlsCertificate result;
    // EC rather than RSA: key generation takes microseconds, not tenths of a second.
    result.key.reset(EVP_EC_gen("P-256"));
    check(result.key != nullptr, "EVP_EC_gen");

    result.certificate.reset(X509_new());
    X509 *cert = result.certificate.get();
    check(cert != nullptr, "X509_new");
    // The version field counts from zero, so 2 means X509 v3, the version that may carry
    // extensions.
    check(X509_set_version(cert, 2) == 1, "X509_set_version");

    // A random serial, so that a client never mistakes two runs' certificates.
    unsigned char serialBytes[16];
    check(RAND_bytes(serialBytes, sizeof serialBytes) == 1, "RAND_bytes");
    // Clearing the top bit keeps the serial positive and its DER encoding at 16 octets, with no
    // leading zero byte.
    serialBytes[0] &= 0x7f;
    BIGNUM *serial = BN_bin2bn(serialBytes, sizeof serialBytes, nullptr);
    check(serial != nullptr, "BN_bin2bn");
    const bool serialSet = BN_to_ASN1_INTEGER(serial, X509_get_serialNumber(cert)) != nullptr;
    BN_free(serial);
    check(serialSet, "BN_to_ASN1_INTEGER");

    // Backdating an hour lets a client whose clock lags a little still see the certificate as
    // valid.
    check(X509_gmtime_adj(X509_getm_notBefore(cert), -60L * 60) != nullptr, "notBefore");
    check(X509_gmtime_adj(X509_getm_notAfter(cert), 7L * 24 * 60 * 60) != nullptr, "notAfter");
    check(X509_set_pubkey(cert, result.key.get()) == 1, "X509_set_pubkey");

    X509_NAME *name = X509_get_subject_name(cert);
    const auto text = [](const char *s) { return reinterpret_cast<const unsigned char *>(s); };
    check(X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, text("Norvelanta test fixture"), -1, -1, 0) == 1,
          "subject O");
    check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, text("127.0.0.1"), -1, -1, 0) == 1,
          "subject CN");
    // Issuer equal to subject is what makes the certificate self-signed.
    check(X509_set_issuer_name(cert, name) == 1, "X509_set_issuer_name");

    // Its own trust anchor: the client adds this very certificate as a CA.
    addExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign");
    addExtension(cert, NID_ext_key_usage, "serverAuth");
    addExtension(cert, NID_subject_key_identifier, "hash");
    addExtension(cert, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");

    // Signing comes last because the signature covers every field and extension set above.
    check(X509_sign(cert, result.key.get(), EVP_sha256()) > 0, "X509_sign");

    BIO *bio = BIO_new(BIO_s_mem());
    check(bio != nullptr, "BIO_new");
    const bool written = PEM_write_bio_X509(bio, cert) == 1;
    char *data = nullptr;
    // data points into the BIO's own buffer, so it is copied into pem before BIO_free releases
    // that buffer.
    const long size = BIO_get_mem_data(bio, &data);
    if (written && size > 0)
        result.pem.assign(data, static_cast<std::size_t>(size));
    BIO_free(bio);
    check(written && !result.pem.empty(), "PEM_write_bio_X509");
    return result;
}

}  // namespace norvelanta::fixture
