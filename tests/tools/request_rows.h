#pragma once

#include <chrono>
#include <string>
#include <vector>

// A row of the backend's requests table, read straight from its SQLite file.
struct StoredRequest {
    std::string receivedAt;
    std::string method;
    std::string path;
    int hasAccessKey = -1;
    std::string body;
    int status = 0;
};

std::vector<StoredRequest> readStoredRequests(const std::string& dbPath);

// The server keeps a request just after answering it, so a test waits for
// the row before it looks.
std::vector<StoredRequest> waitForStoredRequests(const std::string& dbPath, std::size_t count,
                                                 std::chrono::milliseconds limit = std::chrono::seconds(3));
