/*
 * Joins name=value pairs with "&", copying both parts unescaped.
 */
#include "net/form_body.h"

namespace yz {

std::string ComposeForm(const std::vector<FormField>& fields) {
    std::string body;
    for (size_t i = 0; i < fields.size(); ++i) {
        // An empty list yields an empty body.
        if (i > 0) body += '&';
        body.append(fields[i].first);
        body += '=';
        body.append(fields[i].second);
    }
    return body;
}

}  // namespace yz
