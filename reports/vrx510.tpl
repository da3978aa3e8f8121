{\left\norm\tabs\lmar,0\rmar,620\title,INVESTMENT SUMMARY\heading}
{\client}

{\property}

{\bold}Assumptions{\norm\tabs\tabr,300\tabl,340\tabr,620}
Purchase price	<A00034>	Capital growth	<A01080>%
Purchase costs	<A00044>	Inflation (CPI)	<A01090>%
Total cost	<V064>	Interest rate	<A01000>%
Borrowed	<A00064>	Gross rent (year 1)	<A01104>
Own funds	<A00054>	Rental expenses (year 1)	<A01134>
{\tabs}
#IF B05
Loan A: <B05>
#ENDIF
#IF B08
Loan B: <B08>
#ENDIF

{\bold}Projections{\norm\tabs\tabr,250\tabr,340\tabr,430\tabr,520\tabr,600}
Year	1	5	10	15	20
Property value	<A01032>	<A05032>	<A10032>	<A15032>	<A20032>
Equity	<A01072>	<A05072>	<A10072>	<A15072>	<A20072>
Cash flow before tax	<A01142>	<A05142>	<A10142>	<A15142>	<A20142>
Tax credit	<A01202>	<A05202>	<A10202>	<A15202>	<A20202>
Cash flow after tax	<A01212>	<A05212>	<A10212>	<A15212>	<A20212>
<B04>	<A01232>	<A05232>	<A10232>	<A15232>	<A20232>
{\tabs}
%include disclaimer.inc
