#pragma once

class QUrl;

// Whether a link from the backend may be shown or opened as a web page: a
// valid http or https address with a host. Web views keep their main frame
// to these, and the link launcher opens nothing else.
bool isWebLink(const QUrl &url);
