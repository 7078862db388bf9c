#pragma once

// The build's note of the content it was made with (written by brimvale-content-note): the digest
// ContentCheckRecord::Digest gives as anyCulture for content that passed the start's check and that no
// culture upper-cases differently; empty when the build's content did not pass or depends on the culture.
const char* ShippedContentNote();
