#pragma once

#include "job/Job.h"

#include <QString>

namespace quillby {

// Whether one of a job's files is another of them, or the settings file, under another name
// (a link, a hard link, another spelling). Only the translated file and the settings file
// are ever written, so either being the original or the reference would overwrite a file the
// translator did not choose to change.
namespace JobOverlap {

// A sentence naming the translated file and the file it is, or "" when it is neither the
// original nor the reference.
QString translationProblem(const Job& job);

// A sentence naming the settings file and the job's file it is, or "" when it is none.
QString settingsProblem(const Job& job, const QString& settingsFile);

} // namespace JobOverlap
} // namespace quillby
