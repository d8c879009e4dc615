#include "app/logging/secret_redaction.h"

#include <gtest/gtest.h>

namespace tovrin::log {
namespace {

TEST(SecretRedaction, MasksKeysTokensAndAuthorization) {
    struct Case {
        const char* text;
        const char* logged;
    };
    const Case cases[] = {
        // Query parameters in addresses.
        {"POST https://auth.example/v1/token?key=AIzaSyABC123",
         "POST https://auth.example/v1/token?key=<redacted>"},
        {"GET https://db.example/a/b.json?auth=eyJh.eyJz.sig&print=silent",
         "GET https://db.example/a/b.json?auth=<redacted>&print=silent"},
        {"grant_type=refresh_token&refresh_token=AMf-vBx",
         "grant_type=refresh_token&refresh_token=<redacted>"},
        {"url 'https://x/?Token=abc' failed", "url 'https://x/?Token=<redacted>' failed"},
        {"access_token=\"a b\" id_token=c", "access_token=\"<redacted>\" id_token=<redacted>"},
        // JSON members with string values.
        {R"({"idToken":"eyJ","refreshToken":"AMf","localId":"u1"})",
         R"({"idToken":"<redacted>","refreshToken":"<redacted>","localId":"u1"})"},
        {R"({"id_token": "a\"b", "user_id": "u"})",
         R"({"id_token": "<redacted>", "user_id": "u"})"},
        {R"({"api_key":"AIza","database_url":"https://db"})",
         R"({"api_key":"<redacted>","database_url":"https://db"})"},
        // Headers, to the end of their line.
        {"Authorization: Bearer abc.def\r\nAccept: */*",
         "Authorization: <redacted>\r\nAccept: */*"},
        {"proxy-authorization:Basic dXNlcg==", "proxy-authorization:<redacted>"},
        {R"({"headers":"Authorization: Bearer x\r\n"})",
         R"({"headers":"Authorization: <redacted>\r\n"})"},
        // Every secret name as a member, in any letter case, whatever the value's type.
        {R"({"key":"S","Password":"S","secret":"S","client_secret":"S","APITOKEN":"S"})",
         R"({"key":"<redacted>","Password":"<redacted>","secret":"<redacted>",)"
         R"("client_secret":"<redacted>","APITOKEN":"<redacted>"})"},
        {R"({"cookie": "a=b; c=d", "user": {"auth": {"token": "S"}}})",
         R"({"cookie": "<redacted>", "user": {"auth": <redacted>}})"},
        {R"({"token":12345,"secret":true,"idToken":{"x":[1,"}"]},"key":["a","b"],"n":1})",
         R"({"token":<redacted>,"secret":<redacted>,"idToken":<redacted>,"key":<redacted>,"n":1})"},
        // A JSON text quoted inside a string value.
        {R"({"body":"{\"token\":\"S\",\"refreshToken\":42}"})",
         R"({"body":"{\"token\":\"<redacted>\",\"refreshToken\":<redacted>}"})"},
        // The password in an address, signatures, and percent-encoded parameters.
        {"GET https://user:S@mods.example/a?x=1", "GET https://user:<redacted>@mods.example/a?x=1"},
        {"https://b.example/o?X-Amz-Credential=AK&X-Amz-Signature=S&X-Amz-Security-Token=T",
         "https://b.example/o?X-Amz-Credential=AK&X-Amz-Signature=<redacted>"
         "&X-Amz-Security-Token=<redacted>"},
        {"next=https%3A%2F%2Fx%2F%3Fkey%3DS%26page%3D2",
         "next=https%3A%2F%2Fx%2F%3Fkey%3D<redacted>%26page%3D2"},
        // Names that are secrets in any spelling and place: apiKey as a member and a
        // parameter, authorization as a member and a parameter (not only as a header).
        {R"({"apiKey":"AIzaSy1","authorization":"Bearer abc"})",
         R"({"apiKey":"<redacted>","authorization":"<redacted>"})"},
        {"?apiKey=AIzaSy1&authorization=Bearer%20abc&passwd=hunter2&u=me",
         "?apiKey=<redacted>&authorization=<redacted>&passwd=<redacted>&u=me"},
        // Header forms beyond Authorization, and a bare bearer credential.
        {"X-Goog-Api-Key: AIzaSy1\r\nAccept: */*", "X-Goog-Api-Key: <redacted>\r\nAccept: */*"},
        {"sent Bearer eyJh.eyJz.sig to the database", "sent Bearer <redacted> to the database"},
        {R"({"header":"Bearer eyJh"})", R"({"header":"Bearer <redacted>"})"},
        // Left alone: innocent names, names inside longer names, empty and null values.
        {"monkey=3 keyboard=us tokens=5 mod_key=x", "monkey=3 keyboard=us tokens=5 mod_key=x"},
        {"?key=&a=1", "?key=&a=1"},
        {R"({"token":null,"keys":["a"]})", R"({"token":null,"keys":["a"]})"},
        {"ssh://git@host/x and https://host:8080/a", "ssh://git@host/x and https://host:8080/a"},
        {"the token was refused", "the token was refused"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(redact_secrets(c.text), c.logged) << c.text;
        EXPECT_EQ(redact_secrets(redact_secrets(c.text)), c.logged) << "twice: " << c.text;
    }
}

}  // namespace
}  // namespace tovrin::log
