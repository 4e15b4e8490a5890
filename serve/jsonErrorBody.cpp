// jsonErrorBody: the body of every error answer of the server.
//
// Given:    message  what went wrong, as the command line says it (any bytes)
// Returned: {"error": "<message>"} and a line break; in the message a quote, a backslash
//           and every control character are escaped (\", \\, \n, \r, \t, else \u00XX), so
//           that any message makes valid JSON. Bytes from 0x80 on are kept as they are:
//           the messages quote the request's values, which httplib has already decoded.
#include "serve.h"

#include <cstdio>

std::string jsonErrorBody(const std::string &message) {
  std::string text = "{\"error\": \"";
  for (unsigned char c : message) {
    switch (c) {
      case '"':
        text += "\\\"";
        break;
      case '\\':
        text += "\\\\";
        break;
      case '\n':
        text += "\\n";
        break;
      case '\r':
        text += "\\r";
        break;
      case '\t':
        text += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          text += escaped;
        } else {
          text += static_cast<char>(c);
        }
    }
  }
  return text + "\"}\n";
}
