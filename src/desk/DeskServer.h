#pragma once
#include <string>

// `hexdesk serve`: the endpoints the game reads and posts, over HTTPS with a certificate, or
// plain HTTP behind a reverse proxy.
struct DeskServerOptions {
    std::string dataDir;
    std::string host = "127.0.0.1";
    int port = 8443;
    std::string certFile, keyFile; // both or neither
    std::string postgresUrl;
    bool behindProxy = false;      // the client's address is the last of X-Forwarded-For
};

// Runs until SIGTERM or SIGINT; the exit status.
int ServeDesk(const DeskServerOptions& options);
