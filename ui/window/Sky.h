#pragma once
// The "Sky" look: a light sky-blue style sheet compiled into the program.

class QApplication;
class QString;

// The style sheet's text, or an empty text when the resource cannot be read.
QString SkyStyleSheet();

// Gives the whole application the Sky look. Returns false, leaving the
// default look in place, when the style sheet cannot be loaded.
bool ApplySkyStyle(QApplication& app);
