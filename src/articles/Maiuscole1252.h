// Capitals of the Windows-1252 bytes the article texts are written in.
#pragma once

namespace vek {

// The capital of a Windows-1252 byte (a-z, the accented small letters, š œ ž ÿ); any other
// byte answers itself. "ß" has no single capital and stays.
unsigned char Maiuscola1252(unsigned char byte);

}  // namespace vek
