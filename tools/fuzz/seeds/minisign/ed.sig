untrusted comment: signature
RWQAAQIDBAUGB0ytp1jmdLQalv3i0458Z8cIUb78ceqISDpK/pGs68i8nPUOgU9p4/KzPRgjw1K1huIV3BLOkEDGA7EUQuOFX6I=
trusted comment: timestamp:1700000000	file:tovrin
tA/nXGbweG5rFe45OnNeSPijSZMMuD8lK+M7Iy9jGJ4JCs/rbvqblyUVizviKfwcs6+ajq2g+ybr6/Pa0+iSJw==
the signed data