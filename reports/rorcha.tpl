{\left\norm\tabs\lmar,0\rmar,620\title,RATE OF RETURN\heading}

The internal rate of return of the investment property year by year, if it is kept and if it is sold at the end of the year.
{\lmar,0\left\chart,ror,620,30\skip,2}
{\bold\tabs\tabr,250\tabr,320\tabr,390\tabr,460\tabr,530\tabr,600}Year	1	2	3	5	10	20{\norm}
{\line}
If kept (%)	<A01221>	<A02221>	<A03221>	<A05221>	<A10221>	<A20221>
If sold (%)	<S01061>	<S02061>	<S03061>	<S05061>	<S10061>	<S20061>
{\line}
{\tabs}
%include disclaimer.inc
