:userdoc.
:docprof toc=123456.

:h1 res=1.Einleitung

:font facename=default size=0x0.:color fc=default bc=default.

.br
Dies ist der erste Absatz,
der zwei Zeilen hat&per.
:p.
Zweiter Absatz&per.
:p.

.br
:link reftype=hd res=2.Details :elink.
.br
.br

.br

.br
:link reftype=hd res=3.Anhang :elink.
.br


.br

:h2 res=2.Details

:font facename=default size=0x0.:color fc=default bc=default.

.br
Text im Unterkapitel&per.

.br

:h1 res=3.Anhang

:font facename=default size=0x0.:color fc=default bc=default.

.br
Ende&per.
.br
:euserdoc.
