{\left\norm\tabs\lmar,0\rmar,620\title,CASH FLOWS\heading}

The cash flows of the investment property before and after tax, year by year.
{\lmar,0\left\chart,cf,620,30\skip,2}
{\bold\tabs\tabr,250\tabr,320\tabr,390\tabr,460\tabr,530\tabr,600}Year	1	2	3	5	10	20{\norm}
{\line}
Before tax	<A01142>	<A02142>	<A03142>	<A05142>	<A10142>	<A20142>
After tax	<A01212>	<A02212>	<A03212>	<A05212>	<A10212>	<A20212>
{\line}
{\tabs}
%include disclaimer.inc
