{\left\norm\tabs\lmar,0\rmar,620\title,PROPERTY VS CASH\heading}

The equity of the investment property, with the cash it returns kept in the bank, against the money put into it kept in the bank instead.
{\lmar,0\left\chart,bnk,620,30\skip,2}
{\bold\tabs\tabr,250\tabr,320\tabr,390\tabr,460\tabr,530\tabr,600}Year	1	2	3	5	10	20{\norm}
{\line}
Money put in	<G01022>	<G02022>	<G03022>	<G05022>	<G10022>	<G20022>
Money taken out	<G01032>	<G02032>	<G03032>	<G05032>	<G10032>	<G20032>
Cash in the bank	<G01042>	<G02042>	<G03042>	<G05042>	<G10042>	<G20042>
{\bold}Property	<G01062>	<G02062>	<G03062>	<G05062>	<G10062>	<G20062>{\norm}
{\line}
{\tabs}
%include disclaimer.inc
