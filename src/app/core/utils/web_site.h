#pragma once

class QUrl;

// Whether two web addresses belong to one site: the same host, or two hosts
// under one registered domain (meet.example.com and login.example.com;
// under a country's second level such as example.com.eg, the three last
// labels). An address by number, or a host of one label, is its own site.
// Schemes and ports are not looked at; anything that is no web link
// (isWebLink) belongs to no site.
bool sameWebSite(const QUrl &a, const QUrl &b);
