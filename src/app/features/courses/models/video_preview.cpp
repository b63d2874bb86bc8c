/*
 * Turns course and lecture video data into arguments for the video player, converting quality maps
 * to ordered label and text pairs and choosing which address a lecture preview starts with.
 */
#include "features/courses/models/video_preview.h"

#include "features/courses/models/course.h"
#include "features/courses/models/course_section.h"

QList<std::pair<QString, QString>> qualitiesAsText(const jsonread::OrderedMap &qualities)
{
    QList<std::pair<QString, QString>> texts;
    texts.reserve(qualities.size());
    for (const auto &[label, value] : qualities)
        texts.append({label, value.is_string() ? QString::fromStdString(value.get<std::string>())
                                               : QString::fromStdString(value.dump())});
    return texts;
}

std::optional<QList<std::pair<QString, QString>>> qualitiesAsText(const std::optional<jsonread::OrderedMap> &qualities)
{
    if (!qualities)
        return std::nullopt;
    return qualitiesAsText(*qualities);
}

std::optional<CourseVideoPlayerArgs> courseIntroVideo(const Course &course)
{
    if (!course.hasVideo())
        return std::nullopt;
    // A course with video but no quality map gets an empty list, not an absent one.
    return CourseVideoPlayerArgs{*course.videoCover,
                                 course.qualities ? qualitiesAsText(*course.qualities)
                                                  : QList<std::pair<QString, QString>>()};
}

std::optional<CourseVideoPlayerArgs> lecturePreviewVideo(const CourseLecture &lecture)
{
    if (!lecture.canPreview || !lecture.videoUrl || lecture.videoUrl->isEmpty())
        return std::nullopt;
    CourseVideoPlayerArgs args{*lecture.videoUrl, std::nullopt};
    if (!lecture.qualities)
        return args;
    args.qualities = qualitiesAsText(*lecture.qualities);
    if (args.qualities->isEmpty())
        return args;
    // The first pair is the fallback and an "auto" label anywhere overrides it, so for [("720p",
    // a), ("auto", b)] the preview plays b.
    args.url = args.qualities->constFirst().second;
    for (const auto &[label, url] : *args.qualities)
        if (label == QLatin1String("auto")) {
            args.url = url;
            break;
        }
    return args;
}
