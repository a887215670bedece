#pragma once

#include <string>
#include <string_view>
#include <vector>

// Every "apikey=" query value in the text is cut out, so an address is shown
// up to and including "?apikey=". The key is case-insensitive, as servers
// read it; the value ends at the first character a key cannot hold.
std::string redactApiKeys(std::string_view text);

// The user and password part of every address in the text ("http://user:pw@host/") is
// replaced by "<redacted>", so an address is shown with its host but not its credentials.
std::string redactUserInfo(std::string_view text);

// Both of the above: what every log line that may show an address goes through.
std::string redactAddressSecrets(std::string_view text);

// Keeps the transport's secrets out of the log: cuts API keys and credentials as above and
// blanks any verbatim copy of a known secret (the access key, the table's
// API keys), wherever a server echo or an error text might carry one.
class SecretRedactor {
public:
    SecretRedactor() = default;
    // Secrets shorter than a few characters are ignored: blanking them would
    // mangle ordinary text and they protect nothing.
    explicit SecretRedactor(std::vector<std::string> secrets);

    std::string operator()(std::string_view text) const;

    static constexpr std::string_view kBlank = "<redacted>";

private:
    std::vector<std::string> secrets_;
};

// The API key of a logging address: the "apikey=" value, or "" when there is none.
std::string apiKeyOf(std::string_view address);
