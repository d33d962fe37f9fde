#pragma once

class QTextCodec;

namespace kfx {

/// Makes file names and command-line arguments that are not valid UTF-8 reach the files they
/// name. The toolkit decodes them as UTF-8, each invalid byte becoming U+FFFD, and encodes them
/// back differently, so a file whose name holds the byte 0xFF "does not exist". When the
/// locale's encoding is UTF-8, this installs as the locale's codec one that decodes each invalid
/// byte b to the unpaired surrogate U+DC00 + b and encodes that back to b; valid UTF-8 is
/// unchanged. Later calls do nothing.
void installFileNameCodec();

/// The codec installFileNameCodec installs (made once, owned by the toolkit).
QTextCodec* fileNameCodec();

} // namespace kfx
