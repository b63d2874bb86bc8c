#pragma once

#include <optional>

#include "core/models/json_read.h"
#include "features/courses/models/course_video_player_args.h"

struct Course;
struct CourseLecture;

// A quality map with every value as text (a text stays as it is, anything
// else is written as JSON), in the order received.
QList<std::pair<QString, QString>> qualitiesAsText(const jsonread::OrderedMap &qualities);
// The same for a record whose map may be absent.
std::optional<QList<std::pair<QString, QString>>> qualitiesAsText(const std::optional<jsonread::OrderedMap> &qualities);

// The course's introduction video with its qualities (an empty map when it
// has none); nothing for a course without video.
std::optional<CourseVideoPlayerArgs> courseIntroVideo(const Course &course);

// What a preview of the lecture plays: its "auto" quality, else the first
// one, else (no map, or an empty one) its video URL, with the map as text
// (absent when the lecture had none). Nothing unless the lecture may be
// previewed and has a video URL.
std::optional<CourseVideoPlayerArgs> lecturePreviewVideo(const CourseLecture &lecture);
