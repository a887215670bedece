/*
 * Runs a one-connection HTTPS server on its own thread, so that a test can point a client at url()
 * and then ask handshakeCompleted() whether the client went through with the handshake. The
 * constructor builds the key, the certificate and the listening socket before it starts the
 * thread, so a client may connect as soon as the object exists. The thread waits for a client or
 * for the destructor's stop flag; both flags are atomic because they cross threads.
 */
#pragma once

// A TLS server on 127.0.0.1 with a freshly made self-signed certificate. A
// client that checks certificates must refuse it; one that does not would
// complete the handshake and get an answer.

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/loopback_http_server.h"

namespace loopback {

class SelfSignedTlsServer {
public:
    SelfSignedTlsServer()
        : context_(SSL_CTX_new(TLS_server_method()), &SSL_CTX_free), listener_(::socket(AF_INET, SOCK_STREAM, 0)) {
        std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
        std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), &X509_free);
        if (!context_ || !key || !cert) throw std::runtime_error("loopback tls: OpenSSL set-up failed");
        X509_set_version(cert.get(), 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
        // Valid from a minute ago to an hour ahead, so a small clock difference does not turn the
        // dates into the reason for a refusal.
        X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
        X509_set_pubkey(cert.get(), key.get());
        X509_NAME* name = X509_get_subject_name(cert.get());
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // Issuer and subject are the same name and the key signs its own certificate, so no
        // authority stands behind it.
        X509_set_issuer_name(cert.get(), name);
        // X509_sign returns the signature's length, or 0 on failure, while the two calls after it
        // return 1 on success; hence the different tests.
        if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0 ||
            SSL_CTX_use_certificate(context_.get(), cert.get()) != 1 ||
            SSL_CTX_use_PrivateKey(context_.get(), key.get()) != 1) {
            throw std::runtime_error("loopback tls: certificate set-up failed");
        }

        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(listener_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_.get(), 16) != 0) {
            throw std::runtime_error("loopback tls: cannot listen on 127.0.0.1");
        }
        // The port was left at 0, so bind picked a free one and only getsockname can tell which.
        socklen_t length = sizeof address;
        ::getsockname(listener_.get(), reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started last: a throw above leaves no running thread behind, and serveOne() finds the
        // members it uses ready.
        thread_ = std::thread([this] { serveOne(); });
    }

    ~SelfSignedTlsServer() {
        stop_ = true;
        thread_.join();
    }

    SelfSignedTlsServer(const SelfSignedTlsServer&) = delete;
    SelfSignedTlsServer& operator=(const SelfSignedTlsServer&) = delete;

    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }
    bool handshakeCompleted() const { return handshakeCompleted_; }

private:
    void serveOne() {
        while (!stop_) {
            pollfd waiting{listener_.get(), POLLIN, 0};
            // A timeout or an error leads back to the stop_ test, so with no client waiting the
            // thread notices the destructor within about 20 ms.
            if (::poll(&waiting, 1, 20) <= 0) continue;
            FileDescriptor connection(::accept(listener_.get(), nullptr, nullptr));
            if (connection.get() < 0) continue;
            std::unique_ptr<SSL, decltype(&SSL_free)> ssl(SSL_new(context_.get()), &SSL_free);
            SSL_set_fd(ssl.get(), connection.get());
            if (SSL_accept(ssl.get()) != 1) return;  // the client walked away from our certificate
            handshakeCompleted_ = true;
            char request[4096];
            SSL_read(ssl.get(), request, sizeof request);
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 7\r\nConnection: close\r\n\r\ntrusted";
            SSL_write(ssl.get(), reply.data(), static_cast<int>(reply.size()));
            SSL_shutdown(ssl.get());
            return;
        }
    }

    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context_;
    FileDescriptor listener_;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> handshakeCompleted_{false};
    std::thread thread_;
};

}  // namespace loopback
