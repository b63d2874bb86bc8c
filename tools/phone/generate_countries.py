#!/usr/bin/env python3
"""Writes the phone input's country table.

The English names, codes and dialling codes below are the picker's display
order. Arabic names come from ICU's short region names for "ar" (via the small
region_names.cpp helper, built here with the system's ICU), with the hand edits
in ARABIC_EDITS. Run once and commit the output:

    tools/phone/generate_countries.py > src/app/features/auth/models/countries_table.inc
"""
import pathlib
import subprocess
import sys
import tempfile

COUNTRIES = [
    ("EG", "+20", "Egypt"),
    ("DZ", "+213", "Algeria"),
    ("MA", "+212", "Morocco"),
    ("TN", "+216", "Tunisia"),
    ("LY", "+218", "Libya"),
    ("SD", "+249", "Sudan"),
    ("SS", "+211", "South Sudan"),
    ("SO", "+252", "Somalia"),
    ("DJ", "+253", "Djibouti"),
    ("KM", "+269", "Comoros"),
    ("MR", "+222", "Mauritania"),
    ("NG", "+234", "Nigeria"),
    ("ZA", "+27", "South Africa"),
    ("KE", "+254", "Kenya"),
    ("ET", "+251", "Ethiopia"),
    ("GH", "+233", "Ghana"),
    ("TZ", "+255", "Tanzania"),
    ("UG", "+256", "Uganda"),
    ("MZ", "+258", "Mozambique"),
    ("MG", "+261", "Madagascar"),
    ("CM", "+237", "Cameroon"),
    ("CI", "+225", "Ivory Coast"),
    ("AO", "+244", "Angola"),
    ("SN", "+221", "Senegal"),
    ("ZW", "+263", "Zimbabwe"),
    ("RW", "+250", "Rwanda"),
    ("BJ", "+229", "Benin"),
    ("BF", "+226", "Burkina Faso"),
    ("BW", "+267", "Botswana"),
    ("BI", "+257", "Burundi"),
    ("SA", "+966", "Saudi Arabia"),
    ("AE", "+971", "United Arab Emirates"),
    ("KW", "+965", "Kuwait"),
    ("QA", "+974", "Qatar"),
    ("BH", "+973", "Bahrain"),
    ("OM", "+968", "Oman"),
    ("YE", "+967", "Yemen"),
    ("JO", "+962", "Jordan"),
    ("LB", "+961", "Lebanon"),
    ("SY", "+963", "Syria"),
    ("IQ", "+964", "Iraq"),
    ("PS", "+970", "Palestine"),
    ("IL", "+972", "Israel"),
    ("TR", "+90", "Turkey"),
    ("IR", "+98", "Iran"),
    ("GB", "+44", "United Kingdom"),
    ("DE", "+49", "Germany"),
    ("FR", "+33", "France"),
    ("IT", "+39", "Italy"),
    ("ES", "+34", "Spain"),
    ("NL", "+31", "Netherlands"),
    ("BE", "+32", "Belgium"),
    ("CH", "+41", "Switzerland"),
    ("AT", "+43", "Austria"),
    ("SE", "+46", "Sweden"),
    ("NO", "+47", "Norway"),
    ("DK", "+45", "Denmark"),
    ("FI", "+358", "Finland"),
    ("PL", "+48", "Poland"),
    ("GR", "+30", "Greece"),
    ("PT", "+351", "Portugal"),
    ("CZ", "+420", "Czech Republic"),
    ("HU", "+36", "Hungary"),
    ("RO", "+40", "Romania"),
    ("BG", "+359", "Bulgaria"),
    ("IE", "+353", "Ireland"),
    ("HR", "+385", "Croatia"),
    ("RS", "+381", "Serbia"),
    ("SK", "+421", "Slovakia"),
    ("SI", "+386", "Slovenia"),
    ("LT", "+370", "Lithuania"),
    ("LV", "+371", "Latvia"),
    ("EE", "+372", "Estonia"),
    ("IS", "+354", "Iceland"),
    ("AL", "+355", "Albania"),
    ("BA", "+387", "Bosnia and Herzegovina"),
    ("MK", "+389", "North Macedonia"),
    ("ME", "+382", "Montenegro"),
    ("LU", "+352", "Luxembourg"),
    ("MT", "+356", "Malta"),
    ("CY", "+357", "Cyprus"),
    ("RU", "+7", "Russia"),
    ("UA", "+380", "Ukraine"),
    ("BY", "+375", "Belarus"),
    ("MD", "+373", "Moldova"),
    ("US", "+1", "United States"),
    ("CA", "+1", "Canada"),
    ("MX", "+52", "Mexico"),
    ("BR", "+55", "Brazil"),
    ("AR", "+54", "Argentina"),
    ("CL", "+56", "Chile"),
    ("CO", "+57", "Colombia"),
    ("PE", "+51", "Peru"),
    ("VE", "+58", "Venezuela"),
    ("EC", "+593", "Ecuador"),
    ("BO", "+591", "Bolivia"),
    ("PY", "+595", "Paraguay"),
    ("UY", "+598", "Uruguay"),
    ("GY", "+592", "Guyana"),
    ("SR", "+597", "Suriname"),
    ("CR", "+506", "Costa Rica"),
    ("PA", "+507", "Panama"),
    ("CU", "+53", "Cuba"),
    ("DO", "+1-809", "Dominican Republic"),
    ("JM", "+1-876", "Jamaica"),
    ("TT", "+1-868", "Trinidad and Tobago"),
    ("GT", "+502", "Guatemala"),
    ("HN", "+504", "Honduras"),
    ("NI", "+505", "Nicaragua"),
    ("SV", "+503", "El Salvador"),
    ("BZ", "+501", "Belize"),
    ("HT", "+509", "Haiti"),
    ("BS", "+1-242", "Bahamas"),
    ("BB", "+1-246", "Barbados"),
    ("CN", "+86", "China"),
    ("IN", "+91", "India"),
    ("JP", "+81", "Japan"),
    ("KR", "+82", "South Korea"),
    ("ID", "+62", "Indonesia"),
    ("PK", "+92", "Pakistan"),
    ("BD", "+880", "Bangladesh"),
    ("PH", "+63", "Philippines"),
    ("VN", "+84", "Vietnam"),
    ("TH", "+66", "Thailand"),
    ("MY", "+60", "Malaysia"),
    ("SG", "+65", "Singapore"),
    ("MM", "+95", "Myanmar"),
    ("KH", "+855", "Cambodia"),
    ("LA", "+856", "Laos"),
    ("NP", "+977", "Nepal"),
    ("LK", "+94", "Sri Lanka"),
    ("AF", "+93", "Afghanistan"),
    ("KZ", "+7", "Kazakhstan"),
    ("UZ", "+998", "Uzbekistan"),
    ("TJ", "+992", "Tajikistan"),
    ("KG", "+996", "Kyrgyzstan"),
    ("TM", "+993", "Turkmenistan"),
    ("MN", "+976", "Mongolia"),
    ("KP", "+850", "North Korea"),
    ("TW", "+886", "Taiwan"),
    ("HK", "+852", "Hong Kong"),
    ("MO", "+853", "Macao"),
    ("BN", "+673", "Brunei"),
    ("MV", "+960", "Maldives"),
    ("BT", "+975", "Bhutan"),
    ("TL", "+670", "Timor-Leste"),
    ("AZ", "+994", "Azerbaijan"),
    ("AM", "+374", "Armenia"),
    ("GE", "+995", "Georgia"),
    ("AU", "+61", "Australia"),
    ("NZ", "+64", "New Zealand"),
    ("PG", "+675", "Papua New Guinea"),
    ("FJ", "+679", "Fiji"),
    ("SB", "+677", "Solomon Islands"),
    ("VU", "+678", "Vanuatu"),
    ("WS", "+685", "Samoa"),
    ("TO", "+676", "Tonga"),
    ("FM", "+691", "Micronesia"),
    ("PW", "+680", "Palau"),
    ("MH", "+692", "Marshall Islands"),
    ("KI", "+686", "Kiribati"),
    ("TV", "+688", "Tuvalu"),
    ("NR", "+674", "Nauru"),
]

# ICU's short name for Myanmar still carries the old name in brackets.
ARABIC_EDITS = {"MM": "ميانمار"}


def flag(code):
    return "".join(chr(0x1F1E6 + ord(letter) - ord("A")) for letter in code)


def arabic_names(codes):
    here = pathlib.Path(__file__).resolve().parent
    with tempfile.TemporaryDirectory() as folder:
        helper = pathlib.Path(folder) / "region_names"
        icu = subprocess.run(["pkg-config", "--cflags", "--libs", "icu-uc"], check=True,
                             capture_output=True, text=True).stdout.split()
        subprocess.run(["g++", "-O1", "-o", str(helper), str(here / "region_names.cpp"), *icu], check=True)
        out = subprocess.run([str(helper), "ar", *codes], check=True, capture_output=True, text=True).stdout
    names = dict(line.split("\t", 1) for line in out.splitlines())
    names.update(ARABIC_EDITS)
    return names


def main():
    codes = [code for code, _, _ in COUNTRIES]
    if len(set(codes)) != len(codes):
        sys.exit("duplicate country code")
    arabic = arabic_names(codes)
    print("// Generated by tools/phone/generate_countries.py; do not edit by hand.")
    print("// name, arabicName, code, dialCode, flag")
    for code, dial, name in COUNTRIES:
        if not arabic.get(code):
            sys.exit("no Arabic name for " + code)
        print('Country{u"%s"_s, u"%s"_s, u"%s"_s, u"%s"_s, u"%s"_s},' % (name, arabic[code], code, dial, flag(code)))


if __name__ == "__main__":
    main()
